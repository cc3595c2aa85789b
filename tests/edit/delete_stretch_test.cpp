/*
 * Cuts stretches out of small made-up tours, given by rows, by time or by distance, and checks
 * what is left. CursorRange turns cursor positions into the range that DeleteStretch takes. What
 * lies at the end of the stretch moves to the time and distance of its start, and everything later
 * moves back by the same amount. Altitudes are not shifted, so they tell which sample ended up
 * where.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "tour/edit/delete_stretch.h"

using namespace vd::tour;
using namespace vd::tour::edit;
using namespace vd::tour::edit::testing;

namespace {

const TUnits kUnits;

std::vector<int> times(const TTourData& t) {
    std::vector<int> v;
    for (const TTourSample& s : t.slot(0).Samples)
        v.push_back(s.Time);
    return v;
}

// Rows, times and the grid agree after every deletion.
void expectConsistent(const TTourData& t) {
    const auto& samples = t.slot(0).Samples;
    // Stops the helper if the counts differ, before the loop reads rows that may not be there.
    ASSERT_EQ(t.slot(0).Grid.rowCount(), kFirstDataRow + int(samples.size()));
    for (int i = 0; i < int(samples.size()); ++i) {
        EXPECT_EQ(samples[i].Row, kFirstDataRow + i);
        EXPECT_EQ(t.slot(0).Grid.cell(kFirstDataRow + i, colTime).asInt(), samples[i].Time);
        EXPECT_EQ(t.slot(0).Grid.cell(kFirstDataRow + i, colDist).asInt(), samples[i].Dist);
    }
}

} // namespace

TEST(DeleteStretch, SingleLastRowRemovesOnlyThatSample) {
    TTourData t = makeTour(10, kUnits);
    EditResult r = DeleteStretch(t, {RangeKind::Rows, 9, 9}, kUnits);
    ASSERT_TRUE(r.changed);
    EXPECT_EQ(times(t), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(t.slot(0).TotalTime, 80);
    EXPECT_FALSE(t.Saved);
    EXPECT_TRUE(t.TourFlags & kFlagDeleted);
    EXPECT_FALSE(ClockAxisOffered(t));
    EXPECT_EQ(r.channels, unsigned(cvAll));
    EXPECT_TRUE(r.refresh & rfTimeAxis);
    expectConsistent(t);
}

TEST(DeleteStretch, SingleInnerRowIsReplacedByTheNext) {
    TTourData t = makeTour(5, kUnits);
    // Sample 3 takes over time 20 and keeps its altitude of 230; the last sample moves from 40 to
    // 30.
    DeleteStretch(t, {RangeKind::Rows, 2, 2}, kUnits);
    EXPECT_EQ(times(t), (std::vector<int>{0, 10, 20, 30}));
    EXPECT_FLOAT_EQ(t.GetSample(0, 2)->Alti, 230); // the former sample 3
}

TEST(DeleteStretch, RowsFiveToEightKeepTheLastSelected) {
    TTourData t = makeTour(12, kUnits);
    addMark(t, 20, "before");
    addMark(t, 60, "inside");
    addMark(t, 80, "at end");
    addMark(t, 100, "after");
    // Of samples 5 to 8 three go and the last, at 80 s, moves to 50 s. All later ones move back by
    // 30, so 12 samples become 9.
    EditResult r = DeleteStretch(t, {RangeKind::Rows, 8, 5}, kUnits); // order does not matter
    ASSERT_TRUE(r.changed);
    EXPECT_EQ(times(t), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    const TTourSample* moved = t.GetSample(0, 5);
    EXPECT_FLOAT_EQ(moved->Alti, 280); // former sample 8 ...
    EXPECT_EQ(moved->Dist, 50);        // ... at sample 5's time and distance
    // The stamp keeps the original clock time although Time moved back, which is why the clock
    // axis is no longer offered after a deletion.
    EXPECT_EQ(moved->Stamp, 86400 + 80);
    EXPECT_EQ(t.GetSample(0, 8)->Dist, 80); // the last one moved back by 30 too

    // The mark at 60 s lay inside and is gone. Those at 80 and 100 s move back with their samples
    // to 50 and 70 s.
    ASSERT_EQ(t.Marks.size(), 3u);
    EXPECT_EQ(t.Marks[0].Name, "before");
    EXPECT_EQ(t.Marks[0].Time, 20);
    EXPECT_EQ(t.Marks[1].Name, "at end");
    EXPECT_EQ(t.Marks[1].Time, 50);
    EXPECT_EQ(t.Marks[2].Time, 70);
    EXPECT_EQ(t.Marks[2].Dist, 70);
    EXPECT_TRUE(r.marksChanged);
    EXPECT_TRUE(r.refresh & rfMarks);
    expectConsistent(t);
}

TEST(DeleteStretch, StartToLeftCursorMakesItsSampleTheFirstAtTimeZero) {
    // At 30 the samples from 30 to 90 s remain, 7 in all. At 35 an interpolated sample is followed
    // by the 6 from 40 to 90 s, the first of them 5 s later.
    struct {
        int left;
        int count;
        float firstAlti;
        int secondTime;
    } cases[] = {
        {30, 7, 230, 10}, // on a sample
        {35, 7, 235, 5},  // between samples: the interpolated one becomes the first
    };
    for (const auto& c : cases) {
        TTourData t = makeTour(10, kUnits);
        DeleteStretch(t, CursorRange(t, CursorStretch::StartToLeft, false, c.left, 0), kUnits);
        ASSERT_EQ(t.SampleCount(0), c.count) << c.left;
        EXPECT_EQ(t.GetSample(0, 0)->Time, 0);
        EXPECT_EQ(t.GetSample(0, 0)->Dist, 0);
        EXPECT_FLOAT_EQ(t.GetSample(0, 0)->Alti, c.firstAlti);
        EXPECT_EQ(t.GetSample(0, 1)->Time, c.secondTime);
        expectConsistent(t);
    }
}

TEST(DeleteStretch, RightCursorToEndEndsOnAnInterpolatedSample) {
    TTourData t = makeTour(10, kUnits);
    addMark(t, 40, "kept");
    addMark(t, 70, "inside");
    addMark(t, 90, "last");
    EditResult r =
        DeleteStretch(t, CursorRange(t, CursorStretch::RightToEnd, false, 0, 65), kUnits);
    ASSERT_TRUE(r.changed);
    EXPECT_EQ(times(t), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 65}));
    const TTourSample* last = t.GetSample(0, 7);
    EXPECT_EQ(last->Dist, 65);
    EXPECT_FLOAT_EQ(last->Alti, 265);
    // Halfway between the 130 at 60 s and the 135 at 70 s.
    EXPECT_FLOAT_EQ(last->Puls, 132.5f);
    EXPECT_EQ(t.slot(0).TotalDist, 65);
    ASSERT_EQ(t.Marks.size(), 2u);
    EXPECT_EQ(t.Marks[0].Name, "kept");
    EXPECT_EQ(t.Marks[1].Name, "last"); // moved onto the new end
    EXPECT_EQ(t.Marks[1].Time, 65);
    expectConsistent(t);
}

TEST(DeleteStretch, ToTheEndFromASampleDropsMarksPastTheNewEnd) {
    TTourData t = makeTour(10, kUnits);
    addMark(t, 90, "last");
    // The stretch starts on a sample, which is deleted with it. The tour then ends at 50 s without
    // an interpolated sample, and the mark at the old end has nothing to move to.
    DeleteStretch(t, {RangeKind::Time, 60, 90}, kUnits);
    EXPECT_EQ(t.SampleCount(0), 6);
    EXPECT_TRUE(t.Marks.empty());
}

TEST(DeleteStretch, CursorsInOneGapShiftTheRest) {
    TTourData t = makeTour(6, kUnits);
    DeleteStretch(t, {RangeKind::Time, 32, 38}, kUnits);
    // 6 s are cut between the samples at 30 and 40 s: one interpolated sample stands at 32 where
    // both edges meet, and 40 and 50 become 34 and 44.
    EXPECT_EQ(times(t), (std::vector<int>{0, 10, 20, 30, 32, 34, 44}));
    EXPECT_EQ(t.GetSample(0, 4)->Dist, 32);
    expectConsistent(t);
}

TEST(DeleteStretch, ByDistanceAndInvalidRanges) {
    TUnits miles;
    miles.SetDistUnit(1);
    // 31.08 miles are about 50.02 km, held as 5001 units of 10 m; with metric units the position
    // is taken as it is.
    EXPECT_EQ(CursorDistance(3108, miles), 5001); // 31.08 mi
    EXPECT_EQ(CursorDistance(250, kUnits), 250);

    TTourData t = makeTour(10, kUnits);
    // The cursors stand at distances here. The sample at 50 moves to 20 and the last one from 90
    // to 60.
    DeleteStretch(t, CursorRange(t, CursorStretch::LeftToRight, true, 20, 50), kUnits);
    EXPECT_EQ(times(t), (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));

    TTourData untouched = makeTour(3, kUnits);
    // Row 3 does not exist in a tour of 3 samples; the whole range is refused and not cut down to
    // the rows there are.
    EXPECT_FALSE(DeleteStretch(untouched, {RangeKind::Rows, 1, 3}, kUnits).changed);
    EXPECT_FALSE(DeleteStretch(untouched, {RangeKind::Time, 15, 15}, kUnits).changed);
    TTourData empty;
    EXPECT_FALSE(DeleteStretch(empty, {RangeKind::Time, 0, 10}, kUnits).changed);
    // A refused deletion leaves neither the unsaved state nor a flag behind.
    EXPECT_TRUE(untouched.Saved);
    EXPECT_EQ(untouched.TourFlags, 0u);
}
