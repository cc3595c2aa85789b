/*
 * Checks the tour data on small hand-made tours: looking up samples by time or distance, the
 * marks, the grid's cells, the mode texts and the texts shown for cells. The lookup tests start
 * from one shared three-sample tour and change single values to reach an edge case. The grid tests
 * store raw numbers first and then check how they read back or are formatted.
 */
#include <gtest/gtest.h>

#include "tour/device_codes.h"
#include "tour/tour_data.h"

using namespace vd::tour;

namespace {
// Speed and distance agree here, so a lookup by time and one by distance give results that can be
// worked out by hand. Altitude, pulse and stamp rise evenly for the same reason.
TTourData tenSecondTour() {
    TTourData t;
    for (int i = 0; i < 3; ++i) {
        TTourSample s = NewSample(kFirstDataRow + i);
        s.Time = 10 * i;
        s.Dist = 10 * i; // 36 km/h = 1 unit (10 m) per second
        s.Speed = 36;
        s.Alti = 100 + 10 * i;
        s.Puls = 120 + 2 * i;
        s.Stamp = 86400 + 10 * i;
        t.AddSample(0, s);
    }
    return t;
}
} // namespace

// The index names the sample returned, and pos the place where a new one would be inserted. Key 25
// lies past the last sample at 20, so the index stays 2 while pos is 3; -5 lies before the first,
// and both are 0.
TEST(FindSample, ExistingAndEdgeKeys) {
    TTourData t = tenSecondTour();
    struct {
        int key;
        int index, pos;
    } cases[] = {{20, 2, 2}, {25, 2, 3}, {0, 0, 0}, {-5, 0, 0}, {10, 1, 1}};
    for (const auto& c : cases) {
        FoundSample f = t.FindSample(0, false, c.key);
        EXPECT_TRUE(f.found);
        EXPECT_FALSE(f.isNew) << c.key;
        EXPECT_EQ(f.index, c.index) << c.key;
        EXPECT_EQ(f.pos, c.pos) << c.key;
    }
    EXPECT_EQ(t.FindSample(0, false, 25).sample.Time, 20); // beyond the end: last sample unchanged
    EXPECT_FALSE(t.FindSample(1, false, 5).found);
    EXPECT_FALSE(t.FindSample(7, false, 5).found);
}

TEST(FindSample, InterpolatesBetweenSamples) {
    TTourData t = tenSecondTour();
    FoundSample f = t.FindSample(0, false, 13);
    ASSERT_TRUE(f.isNew);
    EXPECT_EQ(f.pos, 2);
    EXPECT_EQ(f.sample.Time, 13);
    EXPECT_EQ(f.sample.Dist, 13); // 1 unit per second past the earlier sample
    EXPECT_EQ(f.sample.Stamp, 86400 + 13);
    EXPECT_FLOAT_EQ(f.sample.Alti, 113);
    EXPECT_FLOAT_EQ(f.sample.Puls, 122.6f);
    EXPECT_EQ(f.sample.Row, kFirstDataRow + 1);

    FoundSample byDist = t.FindSample(0, true, 4);
    EXPECT_TRUE(byDist.isNew);
    EXPECT_EQ(byDist.sample.Time, 4);
}

// Time is worked out from distance and speed, so a speed of 0 gives nothing to divide by and the
// earlier sample's time, 0, is kept.
TEST(FindSample, ZeroSpeedByDistanceKeepsTheEarlierTime) {
    TTourData t = tenSecondTour();
    t.GetSample(0, 0)->Speed = 0;
    EXPECT_EQ(t.FindSample(0, true, 5).sample.Time, 0);
}

// The later pulse is missing, so halfway between the two the earlier 122 is kept; mixing in the
// kNoValue marker would give a meaningless number.
TEST(FindSample, NoValueIsNotInterpolated) {
    TTourData t = tenSecondTour();
    t.GetSample(0, 2)->Puls = kNoValue;
    EXPECT_FLOAT_EQ(t.FindSample(0, false, 15).sample.Puls, 122);
}

TEST(TourLists, InvalidSlotsAndIndicesDoNothing) {
    TTourData t = tenSecondTour();
    t.AddSample(2, NewSample(0));
    t.DeleteSample(0, 9);
    EXPECT_EQ(t.SampleCount(0), 3);
    EXPECT_EQ(t.SampleCount(2), 0);
    EXPECT_EQ(t.GetSample(0, 3), nullptr);
    EXPECT_EQ(t.GetSample(-1, 0), nullptr);
    ASSERT_TRUE(t.SampleAt(0, false, 13));
    EXPECT_FALSE(t.SampleAt(1, false, 13));
}

// Finds the first mark at or after the time: 21 gives the mark at 30, and 31 lies past the last
// and gives -1. The exact flag is optional.
TEST(TourLists, FindMark) {
    TTourData t;
    for (int time : {10, 20, 30}) {
        TTourSample m;
        m.Time = time;
        t.AddMark(m);
    }
    bool exact = false;
    EXPECT_EQ(t.FindMark(20, &exact), 1);
    EXPECT_TRUE(exact);
    EXPECT_EQ(t.FindMark(21, &exact), 2);
    EXPECT_FALSE(exact);
    EXPECT_EQ(t.FindMark(31), -1);
}

// Writing to row 5 grows the grid to 6 rows, while reading row 99 just gives an empty cell. The
// row count never drops below 2, the rows for names and units.
TEST(TourGrid, CellsCarryIntsAndFloats) {
    TTourGrid g;
    EXPECT_EQ(g.rowCount(), 2);
    g.at(5, colAlti).setFloat(-12.5f);
    g.at(5, colNr).setInt(-7);
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_FLOAT_EQ(g.cell(5, colAlti).asFloat(), -12.5f);
    EXPECT_EQ(g.cell(5, colNr).asInt(), -7);
    EXPECT_EQ(g.cell(99, colNr).raw, 0u);
    g.setRowCount(0);
    EXPECT_EQ(g.rowCount(), 2);
}

// Codes without a text give an empty string, not an error.
TEST(DeviceCodes, ModeTexts) {
    EXPECT_EQ(ModeText(1, 0, 3), "Ski-Bike");
    EXPECT_EQ(ModeText(1, 3, 3), "Bike2");
    EXPECT_EQ(ModeText(2, 0, 1), "Joggen");
    EXPECT_EQ(ModeText(3, 0, 4), "RDS");
    EXPECT_EQ(ModeText(4, 0, 0), "Bike1");
    EXPECT_EQ(ModeText(3, 0, 5), "");
    EXPECT_EQ(ModeText(9, 0, 0), "");
}

#include "tour/grid_text.h"

// Column colNr holds seconds, so 86400 shows as day 1, and 27 hours aren't wrapped at 24. A
// missing pulse and a cell never set both show as empty. Row 0 gives the column's name and row 1
// its unit.
TEST(TourGrid, TextsAreFormattedFromValuesWhenShown) {
    TTourData t;
    TTourSample s = NewSample(kFirstDataRow);
    s.Dist = 1000;
    t.AddSample(0, s);
    TTourGrid& g = t.slot(0).Grid;
    g.at(2, colNr).setInt(86400);
    g.at(2, colTime).setInt(27 * 3600 + 5);
    g.at(2, colDist).setInt(621);
    g.at(2, colGrad).setFloat(-3.25f);
    g.at(2, colPuls).setFloat(kNoValue);
    TUnits miles;
    miles.SetDistUnit(1);
    EXPECT_EQ(GridCellText(t, 0, 2, colNr, miles), "1");
    EXPECT_EQ(GridCellText(t, 0, 2, colTime, miles), "27:00:05");
    EXPECT_EQ(GridCellText(t, 0, 2, colDist, miles), "6.22"); // from the sample, not the truncated 621
    EXPECT_EQ(GridCellText(t, 0, 2, colGrad, miles), "-3.3");
    EXPECT_EQ(GridCellText(t, 0, 2, colPuls, miles), "");
    EXPECT_EQ(GridCellText(t, 0, 2, colTemp, miles), "");
    EXPECT_EQ(GridCellText(t, 0, 1, colDist, miles), "[mi]");
    EXPECT_EQ(GridCellText(t, 0, 0, colAlti, miles), "H\xC3\xB6he");
}
