/*
 * Checks how numbers become text: rounding follows the decimal value a user reads, not its binary
 * neighbour, and the decimal point stays a point in any of the desk locales tried.
 */
#include <gtest/gtest.h>

#include "common/number_format.h"
#include "support/desk_locale.h"

// 2.675 is stored slightly below that value, so printf would give 2.67 where 2.68 is expected.
// 0.125 is an exact half and goes up to 0.13. -0.4 without decimals is "0", with no minus sign
// left.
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

// At a German or French desk the process locale writes a decimal comma; the texts must not.
TEST(FormatFixed, IgnoresTheProcessLocale) {
    for (const std::string& name : vd::test::deskLocales()) {
        vd::test::DeskLocale desk(name);
        VD_ASSERT_DESK_LOCALE(desk, name);
        EXPECT_EQ(vd::formatFixed(52.13, 2), "52.13") << name;
        EXPECT_EQ(vd::formatFixed(5.5, 1), "5.5") << name;
        EXPECT_EQ(vd::formatFixed(-11111.1, 2), "-11111.10") << name;
        EXPECT_EQ(vd::formatFixed(1e-7, 2), "0.00") << name;
        // Six significant digits, not six decimals.
        EXPECT_EQ(vd::formatGeneral6(134.5678), "134.568") << name;
    }
}
