/*
 * Feeds small made-up tours to the calculation of derived values and compares the outcome with
 * figures worked out by hand or by a simple second formula. A tour is built from steps of time,
 * distance and height; CalculateValues then fills the samples' speeds, the statistics per channel,
 * the totals of the slot and the rows of its grid. Its flags choose what is recomputed, and the
 * rest must survive. SetValue, which enters one value, and ResetValues, which clears what the
 * flags name, are tested by themselves first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "tour/derived/calculate.h"
#include "tour/derived/trace.h"
#include "tour_builder.h"

using namespace vd::tour;
using vd::tour::test::MakeTour;
using vd::tour::test::Steady;
using vd::tour::test::Step;

namespace {

const TUnits kMetric;

// Compares exactly, without tolerance: a partial run has to repeat the same sums in the same way,
// not just come close.
bool sameStat(const TValueStat& a, const TValueStat& b) {
    return a.akt == b.akt && a.start == b.start && a.min == b.min && a.max == b.max &&
           a.sum == b.sum && a.n == b.n;
}

} // namespace

TEST(SetValue, FirstValueSetsAllFieldsThenTracksRange) {
    TTourData t;
    ResetValues(t, 0, cvAll);
    SetValue(t, 0, chPuls, 120);
    // A reference, so the checks further down see what the later calls of SetValue change.
    const TValueStat& s = t.slot(0).Stats[chPuls];
    EXPECT_EQ(s.n, 1);
    EXPECT_EQ(s.akt, 120);
    EXPECT_EQ(s.start, 120);
    EXPECT_EQ(s.min, 120);
    EXPECT_EQ(s.max, 120);
    EXPECT_EQ(s.sum, 120);
    SetValue(t, 0, chPuls, 90);
    SetValue(t, 0, chPuls, 150);
    EXPECT_EQ(s.n, 3);
    EXPECT_EQ(s.akt, 150);
    EXPECT_EQ(s.start, 120);
    EXPECT_EQ(s.min, 90);
    EXPECT_EQ(s.max, 150);
    EXPECT_EQ(s.sum, 360);

    // Outside slots and channels are ignored.
    SetValue(t, 2, chPuls, 1);
    SetValue(t, 0, kChannelCount, 1);
    SetValue(t, 0, -1, 1);
    EXPECT_EQ(s.n, 3);
}

TEST(ResetValues, ClearsExactlyWhatItsFlagsRecompute) {
    struct Case {
        unsigned flags;
        std::set<int> channels;
        bool altiTotals, runTime, ring;
    };
    // Altitude feeds gradient, power and the climbing rates, so cvAlti clears eight channels as
    // well as the ascent totals and the power ring. cvSteigen and cvSkiSpeed clear the same three
    // channels, which are computed together.
    const Case cases[] = {
        {cvAlti,
         {chAlti, chGrad, chSteigung, chGefaelle, chLeist, chSteigen, chSinken, chSkiSpeed},
         true,
         false,
         true},
        {cvPuls, {chPuls}, false, false, false},
        {cvSpeed, {chSpeed}, false, true, false},
        {cvLeist, {chLeist}, false, false, true},
        {cvCad, {chCad}, false, false, false},
        {cvTemp, {chTemp}, false, false, false},
        {cvSteigen, {chSteigen, chSinken, chSkiSpeed}, false, false, false},
        {cvSkiSpeed, {chSteigen, chSinken, chSkiSpeed}, false, false, false},
        {0, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TTourData t;
        TTourSlot& sl = t.slot(1);
        // Everything starts with a value that a reset does not produce, so both a forgotten
        // clearing and a needless one show up.
        for (TValueStat& s : sl.Stats)
            s = {5, 1, 1, 9, 20, 4};
        sl.TotalTime = sl.TotalDist = sl.RunTime = sl.UpAlti = sl.DownAlti = 7;
        sl.CountSteigen = sl.CountSinken = 7;
        t.Derived.AltiAcc = t.Derived.SegHeight = 3;
        t.Derived.Climbing = true;
        t.Derived.PowerRing = {10, 20, 30};
        t.Derived.PowerRingPos = 2;

        ResetValues(t, 1, c.flags);

        for (int ch = 0; ch < kChannelCount; ++ch) {
            const TValueStat& s = sl.Stats[ch];
            if (c.channels.count(ch)) {
                EXPECT_EQ(s.n, 0) << ch;
                EXPECT_EQ(s.sum, 0) << ch;
                // An emptied statistic holds 2 to the power of 31 in akt, which a float represents
                // exactly; zero would look like a value.
                EXPECT_EQ(s.akt, 2147483648.0f) << ch;
            } else {
                EXPECT_EQ(s.n, 4) << ch;
            }
        }
        // Time and distance are cleared whatever the flags, even with 0. A partial run has to
        // build them up again, which the test of partial runs checks.
        EXPECT_EQ(sl.TotalTime, 0);
        EXPECT_EQ(sl.TotalDist, 0);
        EXPECT_EQ(sl.RunTime, c.runTime ? 0 : 7);
        EXPECT_EQ(sl.UpAlti, c.altiTotals ? 0 : 7);
        EXPECT_EQ(sl.CountSinken, c.altiTotals ? 0 : 7);
        EXPECT_EQ(t.Derived.AltiAcc, c.altiTotals ? 0 : 3);
        EXPECT_EQ(t.Derived.Climbing, !c.altiTotals);
        // Emptied places of the ring hold -1, not 0, and the position goes back to the start.
        EXPECT_EQ(t.Derived.PowerRing[1], c.ring ? -1 : 20);
        EXPECT_EQ(t.Derived.PowerRingPos, c.ring ? 0 : 2);
        // The other slot is never touched.
        EXPECT_EQ(t.slot(0).Stats[chAlti].n, 0);
    }
}

// Speed is taken over the last w steps on devices that smooth, over one step elsewhere.
TEST(CalculateValues, SmoothingWindowByDeviceAndInterval) {
    struct Case {
        std::uint8_t type;
        int variant;
        int dt;
        int window; // steps; 1 = not smoothed
    };
    // Where the device smooths, the window spans 10 s: five steps of 2 s, two of 5 s, one of 10 s.
    // Types 3/0 and 1/3 smooth; 3/1, 1/0, 1/2 and 4/0 take single steps even at short intervals.
    const Case cases[] = {
        {3, 0, 2, 5},  {3, 0, 5, 2}, {3, 0, 10, 1}, {1, 3, 2, 5}, {1, 3, 5, 2},
        {1, 3, 10, 1}, {1, 0, 2, 1}, {1, 2, 5, 1},  {4, 0, 2, 1}, {3, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.type) << "/" << c.variant << " at " << c.dt << " s");
        std::vector<Step> steps;
        // The distances run 0, 5, 3, 1, 6, 4, 2 and repeat, so a window that is one step too long
        // or too short gives other speeds.
        for (int k = 0; k < 30; ++k)
            steps.push_back({c.dt, (k * 5) % 7, float(k % 3) - 1});
        TTourData t = MakeTour(c.type, c.variant, steps);
        CalculateValues(t, 0, cvAll, kMetric);

        for (int k = 1; k <= int(steps.size()); ++k) {
            long long sumD = 0, sumT = 0;
            // Step j leads from sample j to sample j + 1, so the window of sample k ends with step
            // k - 1. Near the start it is shorter: sample 2 with a window of 5 uses steps 0 and 1.
            for (int j = std::max(0, k - c.window); j < k; ++j) {
                sumD += steps[j].dd;
                sumT += steps[j].dt;
            }
            // Distance counts in units of 10 m: 5 units in 10 s are 5 m/s, and 5 * 36 / 10 = 18
            // km/h.
            const double v = sumD > 0 ? sumD * 36.0 / sumT : 0;
            EXPECT_NEAR(t.slot(0).Samples[k].Speed, v, 1e-4) << "sample " << k;
        }
    }
}

TEST(CalculateValues, GradientIsClampedToThirtyPercent) {
    struct Case {
        float dh; // m over 10 m
        float expected;
    };
    // 4.5 m of height over 10 m would be 45 % and is cut to 30; 2.95 m gives 29.5 and passes
    // unchanged.
    const Case cases[] = {{4.5f, 30}, {-3.04f, -30}, {3.04f, 30}, {2.95f, 29.5f}, {-1.25f, -12.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dh);
        TTourData t = MakeTour(1, 0, {{10, 1, c.dh}});
        CalculateValues(t, 0, cvAlti, kMetric);
        EXPECT_NEAR(t.slot(0).Stats[chGrad].akt, c.expected, 1e-4);
        EXPECT_NEAR(t.slot(0).Grid.cell(kFirstDataRow + 1, colGrad).asFloat(), c.expected, 1e-4);
    }
    // No distance, no gradient.
    TTourData t = MakeTour(1, 0, {{10, 0, 5}});
    CalculateValues(t, 0, cvAlti, kMetric);
    // A step without distance gives gradient 0 instead of a division by zero.
    EXPECT_EQ(t.slot(0).Stats[chGrad].akt, 0);
}

TEST(CalculateValues, TotalsRunTimeAndGrid) {
    // 10 steps of 10 s over 50 m, then a stop of 60 s, then 5 steps again.
    std::vector<Step> steps = Steady(10, {10, 5, 0});
    steps.push_back({60, 0, 0});
    for (const Step& s : Steady(5, {10, 5, 1}))
        steps.push_back(s);
    TTourData t = MakeTour(1, 0, steps);
    t.slot(0).Grid.setRowCount(40); // leftover rows of an earlier, longer tour
    TUnits miles;
    miles.SetDistUnit(1);
    CalculateValues(t, 0, cvAll, miles);

    const TTourSlot& sl = t.slot(0);
    // 10 * 10 s, the stop of 60 s and 5 * 10 s make 210 s. RunTime leaves out the stop and comes
    // to 150.
    EXPECT_EQ(sl.TotalTime, 210);
    EXPECT_EQ(sl.TotalDist, 75);
    EXPECT_EQ(sl.RunTime, 150);
    // 16 steps join 17 samples, one row each, so the surplus rows from before are gone.
    EXPECT_EQ(sl.Grid.rowCount(), kFirstDataRow + 17);
    EXPECT_EQ(sl.Samples[3].Row, kFirstDataRow + 3);
    // The sample keeps km/h whatever the unit; the conversion to miles shows in the grid alone.
    EXPECT_NEAR(sl.Samples[3].Speed, 18, 1e-4);
    EXPECT_EQ(sl.Grid.cell(kFirstDataRow + 3, colTime).asInt(), 30);
    EXPECT_EQ(sl.Grid.cell(kFirstDataRow + 3, colDist).asInt(), 9); // 15 * 0.6215 truncated
    EXPECT_NEAR(sl.Grid.cell(kFirstDataRow + 3, colSpeed).asFloat(), 18 * TUnits::kMilesPerKm,
                1e-4);
    // The stop enters speed 0 into the statistic.
    EXPECT_EQ(sl.Stats[chSpeed].n, 16);
    EXPECT_EQ(sl.Stats[chSpeed].min, 0);
}

// No step leads to the first sample, so it has no rates of its own. It takes them from the second
// sample, and its recorded temperature and cadence are replaced too, 12 by 15 and 0 by 90.
TEST(CalculateValues, FirstSampleTakesTheSecondOnesValues) {
    TTourData t = MakeTour(1, 0, {{10, 5, -2}, {10, 5, -2}});
    t.slot(0).Samples[0].Temp = 12;
    t.slot(0).Samples[0].Cad = 0;
    t.slot(0).Samples[1].Temp = 15;
    t.slot(0).Samples[1].Cad = 90;
    CalculateValues(t, 0, cvAll, kMetric);

    const TTourSlot& sl = t.slot(0);
    const TTourSample& s0 = sl.Samples[0];
    const TTourSample& s1 = sl.Samples[1];
    EXPECT_NEAR(s1.Speed, 18, 1e-4);
    EXPECT_GT(s1.SkiSpeed, 0);
    EXPECT_EQ(s0.Speed, s1.Speed);
    EXPECT_EQ(s0.SkiSpeed, s1.SkiSpeed);
    EXPECT_EQ(s0.Temp, 15);
    EXPECT_EQ(s0.Cad, 90);
    // Compares the raw cell contents, so the two rows must agree exactly in these columns.
    for (int col : {colGrad, colSpeed, colSkiSpeed, colLeist, colCad, colTemp})
        EXPECT_EQ(sl.Grid.cell(kFirstDataRow, col).raw, sl.Grid.cell(kFirstDataRow + 1, col).raw)
            << col;
    // The first sample's own altitude and heart rate stay.
    EXPECT_EQ(sl.Grid.cell(kFirstDataRow, colAlti).asFloat(), 100);
    EXPECT_EQ(sl.Grid.cell(kFirstDataRow + 1, colAlti).asFloat(), 98);
}

TEST(CalculateValues, LastStepRatesStayOutOfTheStatistics) {
    TTourData t = MakeTour(1, 0, Steady(4, {60, 10, 6}));
    CalculateValues(t, 0, cvAll, kMetric);
    // Four steps climb 6 m in 60 s each, but the last one is not entered, which leaves three
    // values of 6 m per minute.
    EXPECT_EQ(t.slot(0).Stats[chSteigen].n, 3);
    EXPECT_NEAR(t.slot(0).Stats[chSteigen].max, 6, 1e-4);
    EXPECT_EQ(t.slot(0).Stats[chSinken].n, 0);
    EXPECT_EQ(t.slot(0).Stats[chSkiSpeed].n, 0);
}

TEST(CalculateValues, PartialRunsKeepWhatTheyDoNotRecompute) {
    std::vector<Step> steps;
    // Every fourth step stands still and the heights go from -1.5 to 2.5 m, so stops, climbs and
    // descents all occur in the partial runs.
    for (int k = 0; k < 40; ++k)
        steps.push_back({5, k % 4 == 0 ? 0 : 4, float(k % 5) - 1.5f});
    TTourData t = MakeTour(1, 0, steps);
    for (int k = 0; k < t.SampleCount(0); ++k)
        t.slot(0).Samples[k].Puls = 100 + k;
    CalculateValues(t, 0, cvAll, kMetric);
    // A copy, because the runs below change the slot itself, while sl is a reference that follows
    // those changes.
    const TTourSlot before = t.slot(0);

    // A weight change recomputes power alone.
    t.BodyWeight = 95;
    CalculateValues(t, 0, cvLeist, kMetric);
    const TTourSlot& sl = t.slot(0);
    EXPECT_EQ(sl.RunTime, before.RunTime);
    EXPECT_EQ(sl.TotalTime, before.TotalTime);
    EXPECT_EQ(sl.TotalDist, before.TotalDist);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (ch == chLeist)
            continue;
        EXPECT_TRUE(sameStat(sl.Stats[ch], before.Stats[ch])) << ch;
    }
    // The same count with a larger sum means that power was replaced: values added on top of the
    // old ones would have raised n.
    EXPECT_EQ(sl.Stats[chLeist].n, before.Stats[chLeist].n);
    EXPECT_GT(sl.Stats[chLeist].sum, before.Stats[chLeist].sum);

    // An altitude edit: heart rate, speed, cadence, temperature and RunTime stay; power and
    // the climb block are recomputed with each sample counted once.
    t.BodyWeight = 75;
    // At 75 the power must match the full run again. No altitude was really changed, so anything
    // counted twice or left over shows as a difference.
    CalculateValues(t, 0, cvAlti, kMetric);
    EXPECT_EQ(sl.RunTime, before.RunTime);
    for (int ch : {chPuls, chSpeed, chCad, chTemp})
        EXPECT_TRUE(sameStat(sl.Stats[ch], before.Stats[ch])) << ch;
    for (int ch :
         {chAlti, chGrad, chLeist, chSteigen, chSinken, chSkiSpeed, chSteigung, chGefaelle})
        EXPECT_TRUE(sameStat(sl.Stats[ch], before.Stats[ch])) << ch;
    EXPECT_EQ(sl.UpAlti, before.UpAlti);
}

TEST(CalculateValues, MissingValuesAndHeartRateRules) {
    TTourData t = MakeTour(1, 0, Steady(3, {10, 5, 1}));
    auto& s = t.slot(0).Samples;
    s[0].Puls = 0; // strap not yet connected
    s[2].Alti = kNoValue;
    s[2].Puls = kNoValue;
    s[2].Temp = kNoValue;
    s[2].Cad = kNoValue;
    CalculateValues(t, 0, cvAll, kMetric);
    const TTourSlot& sl = t.slot(0);
    // Of four samples, the 0 of the first and the missing value of the third are not entered, so
    // the minimum stays 120 and not 0.
    EXPECT_EQ(sl.Stats[chPuls].n, 2);
    EXPECT_EQ(sl.Stats[chPuls].min, 120);
    EXPECT_EQ(sl.Stats[chAlti].n, 3);
    EXPECT_EQ(sl.Stats[chAlti].max, 103);
    EXPECT_EQ(sl.Stats[chTemp].n, 2);
    // A gap reaches the grid as kNoValue and does not turn into a 0 that would read as a
    // measurement.
    EXPECT_EQ(sl.Grid.cell(kFirstDataRow + 2, colAlti).asFloat(), kNoValue);
    EXPECT_EQ(sl.Grid.cell(kFirstDataRow + 2, colPuls).asFloat(), kNoValue);
    EXPECT_EQ(sl.Grid.cell(kFirstDataRow + 2, colTemp).asFloat(), kNoValue);
    // Steps to and from the missing altitude count as flat.
    EXPECT_EQ(sl.UpAlti, 0);

    // Family 2 records no heart rate: its statistic is left alone.
    TTourData v = MakeTour(2, 0, Steady(3, {10, 5, 0}));
    // Ones as a mark: a reset would bring n to 0, and entered values would raise it.
    v.slot(0).Stats[chPuls] = {1, 1, 1, 1, 1, 1};
    CalculateValues(v, 0, cvAll, kMetric);
    EXPECT_EQ(v.slot(0).Stats[chPuls].n, 1);
}

TEST(CalculateValues, EmptyAndSingleSampleTours) {
    TTourData t;
    t.slot(0).Grid.setRowCount(10);
    CalculateValues(t, 0, cvAll, kMetric);
    // Without samples, just the rows above the data remain.
    EXPECT_EQ(t.slot(0).Grid.rowCount(), kFirstDataRow);
    EXPECT_EQ(t.slot(0).TotalTime, 0);

    TTourData one = MakeTour(3, 0, {});
    CalculateValues(one, 0, cvAll, kMetric);
    EXPECT_EQ(one.slot(0).Grid.rowCount(), kFirstDataRow + 1);
    // The single sample has an altitude to enter, but speed needs a step between two samples.
    EXPECT_EQ(one.slot(0).Stats[chAlti].n, 1);
    EXPECT_EQ(one.slot(0).Stats[chSpeed].n, 0);

    CalculateValues(one, 5, cvAll, kMetric); // no such slot: nothing happens
}

// Counts messages from the trace sink. It is global so that the lambda can reach it without a
// capture.
int g_traced = 0;

TEST(CalculateValues, DamagedValuesStayDefined) {
    g_traced = 0;
    SetTraceSink([](std::string_view) { ++g_traced; });
    TTourData t = MakeTour(3, 0, {{2, 1, 0}, {2, 1, 0}, {0, 0, 0}, {2, -5, 0}});
    auto& s = t.slot(0).Samples;
    // The difference between these two altitudes is about -6e38, beyond the range of a float, so
    // it becomes infinite. The gradient must still end at the limits of 30 and -30.
    s[1].Alti = 3e38f;
    s[2].Alti = -3e38f;
    // Steps to and from such values do not fit an int: INT_MIN minus a positive distance
    // overflows, which is undefined for signed integers.
    s[3].Time = INT_MAX;
    s[4].Dist = INT_MIN;
    CalculateValues(t, 0, cvAll, kMetric);
    EXPECT_EQ(t.slot(0).Stats[chGrad].max, 30);
    EXPECT_EQ(t.slot(0).Stats[chGrad].min, -30);
    EXPECT_EQ(g_traced, 0); // no block failed
    // The sink outlives the test unless it is taken off, and later tests would go on counting
    // here.
    SetTraceSink(nullptr);
}
