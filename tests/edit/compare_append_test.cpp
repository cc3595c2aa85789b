/*
 * Joins one small tour to another and compares two, checking both the tour data and the returned
 * result. AppendTour changes slot 0 for good and marks the tour unsaved, while StartCompare fills
 * slot 1 and leaves the own tour as it was until EndCompare. The two exclude each other: a
 * comparing tour accepts no drop.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "tour/derived/zones.h"
#include "tour/edit/compare.h"

using namespace vd::tour;
using namespace vd::tour::edit;
using namespace vd::tour::edit::testing;

namespace {
const TUnits kUnits;
} // namespace

TEST(AppendTour, ShiftsTimesDistancesAndMarks) {
    TTourData t = makeTour(10, kUnits); // ends at 90 s, 90 units
    t.slot(0).Calories = 300;
    TTourData s = makeTour(5, kUnits);
    for (TTourSample& x : s.slot(0).Samples) { // a source that does not start at 0
        x.Time += 1000;
        x.Dist += 500;
    }
    // Lies 20 s after the source's start, so it must arrive at 90 + 20 = 110 s.
    addMark(s, 1020, "S");
    s.slot(0).Calories = 50;

    EditResult r = AppendTour(t, s, kUnits);
    ASSERT_TRUE(r.changed);
    ASSERT_EQ(t.SampleCount(0), 14);
    // The source's sample at 1010 s is 10 s after its start and lands at 90 + 10; distances shift
    // in the same way.
    EXPECT_EQ(t.GetSample(0, 10)->Time, 100);
    EXPECT_EQ(t.GetSample(0, 10)->Dist, 100);
    EXPECT_FLOAT_EQ(t.GetSample(0, 10)->Alti, 210); // the source's second sample
    EXPECT_EQ(t.GetSample(0, 13)->Time, 130);
    EXPECT_EQ(t.slot(0).TotalTime, 130);
    EXPECT_EQ(t.slot(0).TotalDist, 130);
    EXPECT_EQ(t.slot(0).Grid.rowCount(), kFirstDataRow + 14);
    EXPECT_EQ(t.slot(0).Calories, 350);
    ASSERT_EQ(t.Marks.size(), 1u);
    EXPECT_EQ(t.Marks[0].Time, 110);
    EXPECT_EQ(t.Marks[0].Dist, 110);
    EXPECT_TRUE(t.TourFlags & kFlagAppended);
    EXPECT_FALSE(ClockAxisOffered(t));
    EXPECT_FALSE(t.Saved);
    EXPECT_TRUE(r.refresh & rfMarkButton);
}

TEST(AppendTour, OwnTourAndRefusals) {
    TTourData t = makeTour(3, kUnits);
    // A tour may be appended to itself: 3 samples plus 2, ending at 20 + 20 = 40 s.
    ASSERT_TRUE(AppendTour(t, t, kUnits).changed);
    EXPECT_EQ(t.SampleCount(0), 5);
    EXPECT_EQ(t.GetSample(0, 4)->Time, 40);

    // With its first sample dropped, a single-sample source has nothing left to add.
    TTourData one = makeTour(1, kUnits);
    EXPECT_FALSE(AppendTour(t, one, kUnits).changed);
    t.TourFlags |= kFlagCompare;
    EXPECT_FALSE(AcceptsDrop(t));
    EXPECT_FALSE(AppendTour(t, makeTour(4, kUnits), kUnits).changed);
    EXPECT_EQ(t.SampleCount(0), 5);
}

TEST(Compare, StartAndEnd) {
    TTourData t = makeTour(10, kUnits);
    TTourData s = makeTour(4, kUnits);
    s.FileName = "b.tur";
    s.Texts.Title = "Runde";
    s.slot(0).Calories = 77;
    RecomputeZone(s, 0); // 100 .. 115 bpm against 110/150

    CompareResult c = StartCompare(t, s, kUnits);
    ASSERT_TRUE(c.result.changed);
    EXPECT_TRUE(t.comparing());
    EXPECT_FALSE(AcceptsDrop(t));
    EXPECT_EQ(t.SampleCount(1), 4);
    EXPECT_EQ(t.slot(1).TotalTime, 30);
    EXPECT_EQ(t.slot(1).Calories, 77);
    EXPECT_EQ(t.slot(1).Grid.rowCount(), kFirstDataRow + 4);
    EXPECT_EQ(c.header.FileName, "b.tur");
    EXPECT_EQ(c.header.Texts.Title, "Runde");
    // The 30 s split into 10 and 20; the shares are shown as 34 and 66, which add up to 100.
    EXPECT_EQ(c.header.ZoneLines[0], "00:00:10 (34%)");
    EXPECT_EQ(c.header.ZoneLines[2], "00:00:20 (66%)");
    EXPECT_TRUE(t.Saved); // comparing changes nothing of the own tour

    EXPECT_FALSE(StartCompare(t, s, kUnits).result.changed);
    EXPECT_TRUE(EndCompare(t).changed);
    EXPECT_FALSE(t.comparing());
    EXPECT_EQ(t.SampleCount(1), 4); // kept until the next comparison
    EXPECT_FALSE(EndCompare(t).changed);
    // No comparison is running any more, so this is refused because both tours are the same one.
    EXPECT_FALSE(StartCompare(t, t, kUnits).result.changed);
}
