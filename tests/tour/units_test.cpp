/*
 * Checks how metric values are turned into display text in the chosen units, and how dates, times
 * and durations are formatted. Most tests compare a default TUnits with one switched to the other
 * units and date format. The last ones cover the flag that reports a changed setting and the flags
 * that shape a duration.
 */
#include <gtest/gtest.h>

#include "common/datetime.h"
#include "tour/units.h"

using namespace vd;
using namespace vd::tour;

namespace {
TUnits metric() { return TUnits{}; }
TUnits imperial() {
    TUnits u;
    u.SetAltiUnit(1);
    u.SetDistUnit(1);
    u.SetTempUnit(1);
    u.SetDateFormat(1);
    return u;
}
} // namespace

// The inputs are metric: -100 m is -328.08 ft and shows as -328, and 20 degrees Celsius give 20 *
// 9 / 5 + 32 = 68.
TEST(Units, ConvertsForDisplay) {
    const TUnits m = metric(), i = imperial();
    EXPECT_EQ(m.AltiText(0).text, "0");
    EXPECT_EQ(i.AltiText(0).text, "0");
    EXPECT_EQ(i.AltiText(-100).text, "-328");
    EXPECT_EQ(m.TempText(20).text, "20");
    EXPECT_EQ(i.TempText(20).text, "68");
    EXPECT_NEAR(i.TempToCelsius(0), -17.78, 0.005);
    EXPECT_DOUBLE_EQ(m.TempToCelsius(12), 12);
    EXPECT_DOUBLE_EQ(i.AltiToMetres(1000), 304.8);
    EXPECT_EQ(i.AltiTextDec(10, 1), "32.8");
    EXPECT_EQ(i.ClimbText(10, 0).text, "33");
    EXPECT_EQ(i.SpeedText(36, 1).text, "22.4");
}

TEST(Units, DistanceKeepsHundredthsForTheGrid) {
    // 1000 units (10 km) show 10.00 km or 6.22 mi and keep 1000 or 621.
    ValueText km = metric().DistText(1000), mi = imperial().DistText(1000);
    EXPECT_EQ(km.text, "10.00");
    EXPECT_EQ(int(km.value), 1000);
    EXPECT_EQ(mi.text, "6.22");
    EXPECT_EQ(int(mi.value), 621);
}

TEST(Units, DateAndTimeFormats) {
    const DateTime dt = *encodeDate(2008, 3, 5) + *encodeTime(14, 7, 0);
    EXPECT_EQ(metric().DateText(dt), "05.03.2008");
    EXPECT_EQ(metric().TimeText(dt), "14:07");
    EXPECT_EQ(imperial().DateText(dt), "03/05/2008");
    EXPECT_EQ(imperial().TimeText(dt), "02:07 pm");
    EXPECT_EQ(imperial().DateText(dt, 0), "05.03.2008"); // tour files: always European
    // Passing -1 uses the object's own format, whereas the 0 above overrides it. In the 12-hour
    // form both midnight and noon show hour 12.
    EXPECT_EQ(imperial().TimeText(*encodeTime(0, 30, 0), -1), "12:30 am");
    EXPECT_EQ(imperial().TimeText(*encodeTime(12, 0, 0), -1), "12:00 pm");
}

TEST(Units, UnitTexts) {
    EXPECT_EQ(metric().SpeedUnitText(), "km/h");
    EXPECT_EQ(imperial().SpeedUnitText(true), "[mph]");
    EXPECT_EQ(imperial().ClimbUnitText(), "ft/min");
    // The literal is split because a hex escape takes in every hex digit that follows, and the C
    // would become part of it.
    EXPECT_EQ(metric().TempUnitText(true), "[\xC2\xB0"
                                           "C]");
    EXPECT_EQ(imperial().DistUnitText(), "mi");
}

// Taking the flag also clears it, and setting the value already held doesn't raise it.
TEST(Units, ChangedFlagOnlyOnRealChange) {
    TUnits u;
    u.SetAltiUnit(0);
    EXPECT_FALSE(u.TakeChanged());
    u.SetDistUnit(1);
    EXPECT_TRUE(u.TakeChanged());
    EXPECT_FALSE(u.TakeChanged());
    u.SetDistUnit(1);
    EXPECT_FALSE(u.TakeChanged());
}

// Wrapping drops whole days or half days: 27 h 1 min 1 s becomes 03:01:01 with 24, and 13:02
// becomes 01:02 with 12. With no flags there is nothing to show.
TEST(Units, DurationText) {
    EXPECT_EQ(DurationText(27 * 3600, kDurTourWindow), "27:00:00");
    EXPECT_EQ(DurationText(27 * 3600 + 61, kDurHms | kDurWrap24), "03:01:01");
    EXPECT_EQ(DurationText(13 * 3600 + 120, kDurHm | kDurWrap12), "01:02");
    EXPECT_EQ(DurationText(5 * 3600, kDurH), "05");
    EXPECT_EQ(DurationText(5 * 3600, 0), "");
}
