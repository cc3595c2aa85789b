#include <gtest/gtest.h>

#include "common/number_format.h"

TEST(FormatFixed, RoundsLikeTheDecimalValueUsersSee) {
    struct {
        double v;
        int d;
        const char* text;
    } cases[] = {
        {0, 0, "0"},          {-328.084, 0, "-328"}, {2.675, 2, "2.68"},   {0.125, 2, "0.13"},
        {-0.4, 0, "0"},       {99.95, 1, "100.0"},   {6.215040397, 2, "6.22"}, {-17.7777, 2, "-17.78"},
        {1234567.891, 1, "1234567.9"}, {0.0004, 3, "0.000"}, {0.0005, 3, "0.001"}, {12, 1, "12.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(vd::formatFixed(c.v, c.d), c.text) << c.v << " " << c.d;
}
