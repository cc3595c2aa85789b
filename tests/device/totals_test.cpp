/*
 * Writes raw counters into synthetic device memory images and compares the text columns that
 * deviceTotals makes of them with the expected panel strings. ImageBuilder takes the device kind,
 * setWord takes word indexes (hence the byte offsets halved) and setByte takes byte offsets. The
 * kind passed to deviceTotals decides which layout is read, so the same counter sits at different
 * places from test to test.
 */
#include <gtest/gtest.h>

#include "device/core/totals.h"
#include "image_builder.h"

using namespace vd;
using namespace vd::device;
using vd::device::test::ImageBuilder;

// Carries run from seconds up to hours: 30 + 45 = 75 s leaves 15 and carries 1, then 59 + 1 = 60
// min leaves 0 and makes 11 h.
TEST(Totals, TimesAddWithCarry) {
    EXPECT_EQ(panelTimeText(addPanelTimes({10, 59, 30}, {0, 0, 45})), "11:00:15");
    EXPECT_EQ(panelTimeText(addPanelTimes({0, 1, 2}, {3, 4, 5})), "3:05:07");
}

TEST(Totals, Tav4ProBikes) {
    ImageBuilder b({1, 3});
    const std::size_t o = 256;
    b.setWord((o + 26) / 2, 1); // Bike1: (1 * 10000 + 234) * 100 + 56 units of 10 m
    b.setWord((o + 30) / 2, 234);
    b.setByte(o + 6, 56);
    b.setWord((o + 10) / 2, 500); // climb 2 * 10000 + 500
    b.setWord((o + 18) / 2, 2);
    b.setWord((o + 50) / 2, 77); // Bike2 descent
    // Time bytes hold two decimal digits as hex nibbles, so 0x59 is 59 minutes, whereas the
    // distance byte 56 above is a plain number.
    b.setByte(o + 38, 0x10);     // Bike1 10:59:30
    b.setByte(o + 35, 0x59);
    b.setByte(o + 34, 0x30);
    b.setByte(o + 36, 0x45); // Bike2 0:00:45
    DeviceTotals t = deviceTotals(b.bytes, {1, 3}, tour::TUnits{});
    EXPECT_TRUE(t.bikePanel);
    EXPECT_EQ(t.bike1, (DeviceTotals::Column{"10234.56", "10:59:30", "20500", "0"}));
    EXPECT_EQ(t.bike2, (DeviceTotals::Column{"0.00", "0:00:45", "0", "77"}));
    EXPECT_EQ(t.gesamt, (DeviceTotals::Column{"10234.56", "11:00:15", "20500", "77"}));
}

TEST(Totals, Tav5NegativeCountersShowZero) {
    ImageBuilder b({3, 0});
    for (std::size_t off : {4u, 8u, 12u, 16u})
        b.setWord((896 + off) / 2, 0xFFFF), b.setWord((898 + off) / 2, 0xFFFF);
    b.setWord((916 + 4) / 2, 3725); // Bike2 1:02:05
    b.setWord((916 + 8) / 2, 12345);
    DeviceTotals t = deviceTotals(b.bytes, {3, 0}, tour::TUnits{});
    EXPECT_EQ(t.bike1, (DeviceTotals::Column{"0.00", "0:00:00", "0", "0"}));
    EXPECT_EQ(t.bike2[totDist], "12.34");
    // Bike1's counter of -1 must count as 0 in the sum as well; added as it stands it would give
    // 1:02:04.
    EXPECT_EQ(t.gesamt[totTime], "1:02:05");
}

TEST(Totals, Tav4KindsWithoutBikes) {
    ImageBuilder b({1, 0});
    b.setWord(140, 1234);
    b.setWord(145, 321);
    b.setByte(294, 0x01);
    b.setByte(295, 0x23);
    b.setByte(296, 0x45);
    DeviceTotals t = deviceTotals(b.bytes, {1, 0}, tour::TUnits{});
    EXPECT_FALSE(t.bikePanel);
    EXPECT_FALSE(t.gesamtLabel);
    // The three time bytes join to the digits 012345, shown as 123 hours and 45 minutes without
    // seconds.
    EXPECT_EQ(t.gesamt, (DeviceTotals::Column{"1234.00", "123:45", "0", "321"}));

    DeviceTotals none = deviceTotals(b.bytes, {1, 1}, tour::TUnits{});
    EXPECT_EQ(none.gesamt, DeviceTotals::Column{});

    ImageBuilder vx({2, 0});
    vx.setWord((256 + 36) / 2, 70); // Bike1 70 km
    vx.setByte(256 + 45, 3);        // 3 h
    vx.setByte(256 + 41, 2);
    vx.setByte(256 + 40, 1);
    vx.setWord((256 + 24) / 2, 800); // climb low word
    DeviceTotals v = deviceTotals(vx.bytes, {2, 0}, tour::TUnits{});
    EXPECT_FALSE(v.descentShown);
    EXPECT_EQ(v.bike1, (DeviceTotals::Column{"70.00", "3:02:01", "800", ""}));
}
