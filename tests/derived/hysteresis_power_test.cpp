#include <gtest/gtest.h>

#include "tour/derived/calculate.h"
#include "tour/derived/hysteresis.h"
#include "tour/derived/power.h"
#include "tour_builder.h"

using namespace vd::tour;
using vd::tour::test::MakeTour;
using vd::tour::test::Step;

TEST(AltiStep, ThresholdByDevice) {
    struct Case {
        std::uint8_t type;
        int variant;
        int threshold;
    };
    const Case cases[] = {{1, 3, 2}, {1, 0, 4}, {1, 2, 4}, {2, 0, 4},
                          {3, 0, 3}, {4, 0, 3}, {0, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(HysteresisThreshold(c.type, c.variant), c.threshold)
            << int(c.type) << "/" << c.variant;
}

TEST(AltiStep, ThreeMetresInOneMetreSteps) {
    TTourData t;
    t.DeviceType = 1;
    t.DeviceVariant = 3;
    ResetValues(t, 0, cvAlti);
    const int up[] = {0, 2, 2};
    const int acc[] = {1, 0, 1};
    for (int k = 0; k < 3; ++k) {
        AltiStep(t, 0, 1, 1, k + 1);
        EXPECT_EQ(t.slot(0).UpAlti, up[k]) << "step " << k + 1;
        EXPECT_EQ(t.Derived.AltiAcc, acc[k]) << "step " << k + 1;
    }
}

TEST(AltiStep, HysteresisGradientOverTheLastStretch) {
    TTourData t; // threshold 4 m
    ResetValues(t, 0, cvAlti);
    EXPECT_EQ(AltiStep(t, 0, 2, 10, 10), 0);    // 2 m: below the threshold
    EXPECT_EQ(AltiStep(t, 0, 3, 10, 20), 2.5f); // 5 m over 200 m
    EXPECT_EQ(AltiStep(t, 0, 0, 10, 30), 2.5f); // the last gradient holds on the flat
    EXPECT_EQ(AltiStep(t, 0, 5, 0, 30), 2.5f);  // no distance: not part of the gradient
    EXPECT_EQ(t.Derived.GradAlti, 0);
}

// Long climbs and descents (over 50 m) are counted once each.
TEST(AltiStep, LongClimbsCountedOnce) {
    struct Case {
        std::vector<int> legs; // m up (positive) or down, in 1 m steps
        int up, down, climbs, descents;
    };
    const Case cases[] = {
        {{60}, 60, 0, 1, 0},          {{60, -60}, 60, 60, 1, 1},
        {{30, -30}, 28, 28, 0, 0}, // the hysteresis keeps back what does not fill a step
        {{40, -10, 40}, 76, 8, 0, 0}, {{-120}, 0, 120, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps;
        for (int leg : c.legs)
            for (int m = 0; m < std::abs(leg); ++m)
                steps.push_back({10, 1, leg > 0 ? 1.f : -1.f});
        TTourData t = MakeTour(1, 0, steps, 500); // threshold 4 m
        CalculateValues(t, 0, cvAlti, TUnits{});
        const TTourSlot& sl = t.slot(0);
        SCOPED_TRACE(::testing::PrintToString(c.legs));
        EXPECT_EQ(sl.UpAlti, c.up);
        EXPECT_EQ(sl.DownAlti, c.down);
        EXPECT_EQ(sl.CountSteigen, c.climbs);
        EXPECT_EQ(sl.CountSinken, c.descents);
    }
}

TEST(Power, BaseFromTheTable) {
    const std::pair<double, double> cases[] = {{0, 0},      {15, 40},    {20, 40 + 5 * 80 / 13.0},
                                               {57.5, 480}, {60, 520},   {254, 5575 - 5055 / 195.0},
                                               {255, 5575}, {400, 5575}, {-3, 0}};
    for (auto [kmh, watt] : cases)
        EXPECT_NEAR(PowerBase(kmh), watt, 1e-9) << kmh;
}

TEST(Power, FirstValuesAfterAReset) {
    TDerivedState flat, climb;
    EXPECT_EQ(PowerValue(flat, 20, 0, 5, 85), 70);
    EXPECT_EQ(PowerValue(climb, 20, 1, 5, 85), 237);
    TDerivedState down;
    EXPECT_EQ(PowerValue(down, 20, -10, 5, 85), 0); // lift below the base: no negative power
}

TEST(Power, RingAveragesThreeAndRestartsAfterAStop) {
    TDerivedState st;
    EXPECT_EQ(PowerValue(st, 20, 0, 5, 85), 70);
    EXPECT_EQ(PowerValue(st, 30, 0, 5, 85), (70 + 137) / 2);
    EXPECT_EQ(PowerValue(st, 15, 0, 5, 85), (70 + 137 + 40) / 3);
    EXPECT_EQ(PowerValue(st, 20, 0, 5, 85), (137 + 40 + 70) / 3); // oldest drops out
    EXPECT_EQ(PowerValue(st, 0, 0, 5, 85), 0);                    // stop: -1 in the ring
    EXPECT_EQ(st.PowerRing[st.PowerRingPos == 0 ? 2 : st.PowerRingPos - 1], -1);
    EXPECT_EQ(PowerValue(st, 30, 0, 5, 85), 137); // only the values after the stop
    EXPECT_EQ(PowerValue(st, 20, 0, 5, 85), (137 + 70) / 2);
}

TEST(ClimbRate, MetresPerMinute) {
    EXPECT_EQ(ClimbRate(6, 60), 6);
    EXPECT_EQ(ClimbRate(-1, 10), -6);
    EXPECT_EQ(ClimbRate(5, 0), 0);
}
