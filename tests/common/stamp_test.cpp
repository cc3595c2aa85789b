/*
 * Checks dates in two scales and the way between them. A Stamp counts seconds and has 1970-01-01
 * at 86400, one day later than Unix time would; a DateTime counts days from 1899-12-30, with the
 * time of day as the fraction. Known values pin down both scales, and a walk over the days of 1970
 * to 2037 shows that decoding gives back what encoding took.
 */
#include <gtest/gtest.h>

#include "common/datetime.h"
#include "common/stamp.h"

using namespace vd;

struct StampCase {
    int d, m, y, h, mi, s;
    Stamp stamp;
};

TEST(Stamp, EncodesAndDecodesCalendarDates) {
    const StampCase cases[] = {
        {1, 1, 1970, 0, 0, 0, 86400},
        {31, 12, 1970, 0, 0, 0, 365 * 86400},
        {1, 1, 1971, 0, 0, 0, 366 * 86400},
        {29, 2, 2004, 12, 0, 0, encodeStamp(28, 2, 2004, 12, 0, 0) + 86400},
        {31, 12, 2007, 23, 0, 0, encodeStamp(1, 1, 2008, 23, 0, 0) - 86400},
        {1, 3, 2000, 0, 0, 1, encodeStamp(29, 2, 2000, 0, 0, 1) + 86400}, // 2000 is a leap year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        EXPECT_EQ(encodeStamp(c.d, c.m, c.y, c.h, c.mi, c.s), c.stamp);
        DateParts p = decodeStamp(c.stamp);
        EXPECT_EQ(p.day, c.d);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.hour, c.h);
        EXPECT_EQ(p.minute, c.mi);
        EXPECT_EQ(p.second, c.s);
    }
}

TEST(Stamp, DecodingInvertsEncodingForEveryDay) {
    for (int y = 1970; y <= 2037; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= daysInMonth(y, m); ++d) {
                // Two seconds before midnight, a small error upwards would already tip the result
                // into the next day.
                DateParts p = decodeStamp(encodeStamp(d, m, y, 23, 59, 58));
                ASSERT_TRUE(p.day == d && p.month == m && p.year == y && p.second == 58)
                    << d << "." << m << "." << y;
            }
}

TEST(Stamp, AgreesWithDateTime) {
    DateTime dt = *encodeDate(2008, 3, 5) + *encodeTime(14, 7, 0);
    // The day comes from dt and the time from the seconds, here 50820. The 14:07 already in dt is
    // not added a second time.
    Stamp s = stampOfDay(dt, 14 * 3600 + 7 * 60);
    EXPECT_EQ(s, encodeStamp(5, 3, 2008, 14, 7, 0));
    EXPECT_NEAR(stampToDateTime(s), dt, 1e-9);
    // By the scale, 0 would be 1969-12-31 with serial 25568, but it maps to serial 0 instead.
    EXPECT_EQ(stampToDateTime(0), 0);
}

TEST(DateTime, KnownSerialsAndValidity) {
    EXPECT_EQ(*encodeDate(1899, 12, 30), 0);
    EXPECT_EQ(*encodeDate(1970, 1, 1), 25569);
    EXPECT_EQ(*encodeDate(2008, 1, 5), 39452);
    EXPECT_FALSE(encodeDate(2007, 2, 29));
    // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 has one.
    EXPECT_FALSE(encodeDate(1900, 2, 29));
    EXPECT_TRUE(encodeDate(2000, 2, 29));
    // The fraction 0.75 is three quarters of a day, 18:00.
    DateParts p = decodeDateTime(39452.75);
    EXPECT_EQ(p.year, 2008);
    EXPECT_EQ(p.month, 1);
    EXPECT_EQ(p.day, 5);
    EXPECT_EQ(p.hour, 18);
}
