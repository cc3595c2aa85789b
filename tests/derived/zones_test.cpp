/*
 * Checks how the time between heart rate samples is divided among the zones below, inside and
 * above the pulse limits, and how these times become table rows. Short sample lists go through
 * AccumulateZone, a built tour through RecomputeZone, and fixed zone times through ZoneTableRows,
 * so a failure points to one of these stages. Zone times are whole seconds.
 */
#include <gtest/gtest.h>

#include "tour/derived/calculate.h"
#include "tour/derived/zones.h"
#include "tour_builder.h"

using namespace vd::tour;

namespace {

// Feeds the samples in list order, because a stretch needs the sample before it. A new tour for
// each call keeps the last sample of one case out of the next.
TZoneTimes accumulate(const std::vector<std::pair<float, int>>& samples, int lo = 110,
                      int hi = 150) {
    TTourData t;
    t.PulsUtg = lo;
    t.PulsOtg = hi;
    for (auto [puls, time] : samples)
        AccumulateZone(t, 0, puls, time);
    return t.slot(0).Zone;
}

} // namespace

TEST(Zone, SegmentsSplitAtTheLimits) {
    struct Case {
        std::vector<std::pair<float, int>> samples; // heart rate, time
        int in, above, below;
    };
    // Time is split along the straight line between two heart rates. From 100 to 160 in 10 s, 10
    // of the 60 beats lie below 110, 40 inside and 10 above 150: 1.67, 6.67 and 1.67 s, cut to 1,
    // 6 and 1. The parts can thus add up to less than the time passed. After the step back from 20
    // to 10 s, the next stretch starts at 10, so the sample at 15 brings 5 s.
    const Case cases[] = {
        {{{100, 0}, {160, 10}}, 6, 1, 1},
        {{{160, 0}, {100, 10}}, 6, 1, 1},
        {{{130, 0}, {100, 10}}, 6, 0, 3},
        {{{130, 0}, {160, 10}}, 6, 3, 0},
        {{{100, 0}, {130, 10}}, 6, 0, 3},
        {{{160, 0}, {130, 10}}, 6, 3, 0},
        {{{120, 0}, {140, 10}}, 10, 0, 0},
        {{{100, 0}, {105, 10}}, 0, 0, 10},
        {{{155, 0}, {170, 10}}, 0, 10, 0},
        {{{110, 0}, {150, 10}}, 10, 0, 0}, // the limits belong to the zone
        {{{130.9f, 0}, {130, 5}, {130, 10}}, 10, 0, 0},
        {{{130, 0}}, 0, 0, 0},                            // one sample: nothing yet
        {{{130, 0}, {100, 0}, {100, 10}}, 0, 0, 10},      // no time passes: only the new start
        {{{130, 20}, {130, 10}, {130, 15}}, 5, 0, 0},     // a step back in time adds nothing
        {{{130, 0}, {kNoValue, 5}, {130, 10}}, 10, 0, 0}, // no value: bridged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.samples));
        TZoneTimes z = accumulate(c.samples);
        EXPECT_EQ(z.In, c.in);
        EXPECT_EQ(z.Above, c.above);
        EXPECT_EQ(z.Below, c.below);
    }
}

TEST(Zone, RecomputeReadsTheSlotsTable) {
    using vd::tour::test::MakeTour;
    // Four samples, 10 s apart. The heart rates set below give 100 to 160 (6 in, 1 above, 1
    // below), 160 to 130 (6 in, 3 above) and 130 to 100 (6 in, 3 below). No limits are set here;
    // these sums hold for 110 and 150.
    TTourData t = MakeTour(1, 0, vd::tour::test::Steady(3, {10, 5, 0}));
    auto& s = t.slot(0).Samples;
    s[0].Puls = 100;
    s[1].Puls = 160;
    s[2].Puls = 130;
    s[3].Puls = 100;
    CalculateValues(t, 0, cvAll, TUnits{});
    // These values would show up in the sums if the recomputation added to the old zone instead of
    // replacing it.
    t.slot(0).Zone = {99, 99, 99};
    RecomputeZone(t, 0);
    EXPECT_EQ(t.slot(0).Zone.In, 6 + 6 + 6);
    EXPECT_EQ(t.slot(0).Zone.Above, 1 + 3);
    EXPECT_EQ(t.slot(0).Zone.Below, 1 + 3);

    // The compared slot has its own zone.
    EXPECT_EQ(t.slot(1).Zone.In, 0);

    // A device without heart rate is not recomputed.
    t.DeviceType = 2;
    // A recomputation would give 4 above, as before, so the 2 shows that the zone was left alone.
    t.slot(0).Zone = {1, 2, 3};
    RecomputeZone(t, 0);
    EXPECT_EQ(t.slot(0).Zone.Above, 2);
}

TEST(Zone, TableAddsUpToRecordingTimeAndHundredPercent) {
    struct Case {
        TZoneTimes zone;
        int total;
        const char* times[3]; // inside, above, below
        const char* shares[3];
    };
    // Seconds lost by cutting are given to one row. For 33, 33, 33 of 100 the missing second goes
    // inside, and so it does for 29, 0, 70, where below is larger. With nothing inside, below
    // takes it: 87 + 3 = 90.
    const Case cases[] = {
        {{33, 33, 33}, 100, {"00:00:34", "00:00:33", "00:00:33"}, {"34%", "33%", "33%"}},
        {{0, 0, 0}, 0, {"00:00:00", "00:00:00", "00:00:00"}, {"0%", "0%", "0%"}},
        {{0, 0, 0}, 600, {"00:00:00", "00:00:00", "00:00:00"}, {"0%", "0%", "0%"}},
        {{0, 10, 87}, 100, {"00:00:00", "00:00:10", "00:01:30"}, {"0%", "10%", "90%"}},
        {{3590, 2, 2}, 3600, {"00:59:56", "00:00:02", "00:00:02"}, {"100%", "0%", "0%"}},
        {{29, 0, 70}, 100, {"00:00:30", "00:00:00", "00:01:10"}, {"30%", "0%", "70%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        ZoneTable t = ZoneTableRows(c.zone, c.total);
        const ZoneRow* rows[3] = {&t.inside, &t.above, &t.below};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i]->time, c.times[i]) << i;
            EXPECT_EQ(rows[i]->share, c.shares[i]) << i;
        }
        // Without any zone time the rows stay at 0, even for a total of 600 s, so there is no sum
        // to check.
        if (c.total > 0 && c.zone.In + c.zone.Above + c.zone.Below > 0) {
            EXPECT_EQ(t.inside.seconds + t.above.seconds + t.below.seconds, c.total);
            EXPECT_EQ(t.inside.percent + t.above.percent + t.below.percent, 100);
        }
    }
}
