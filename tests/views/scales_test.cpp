#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tour/scales.h"

using namespace vd::tour;

TEST(YScaleRule, WidensToRasterMultiples) {
    struct Case {
        double min, max;
        int raster, shown;
        float yMin, yStep;
        int divisions;
    };
    const Case cases[] = {
        {0, 0, 10, 1, 0, 10, 10},       // min = max: the top is raised by 1 first
        {100, 100, 50, 1, 0, 50, 10},   // the same on the altitude raster
        {400, 520, 50, 2, 50, 50, 10},  // lo walks down to fill ten divisions
        {120, 480, 50, 4, 0, 100, 5},   // three to five diagrams: five divisions
        {120, 480, 50, 6, 100, 100, 4}, // six and more: four, already wide enough
        {-12, 37, 10, 1, -20, 10, 10},  // across zero: raster step fits
        {-12, 37, 10, 6, -20, 20, 4},   // across zero: step doubled to fit four divisions
        {-3, 250, 50, 4, -100, 100, 5}, // across zero, step 100
        {-2.5, 3.2, 1, 2, -3, 1, 10},   // gradient raster
        {-80, -20, 10, 1, -80, 10, 10}, // all below zero: hi grows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << " r" << c.raster << " n" << c.shown);
        YScale s = yScaleRule(c.min, c.max, c.raster, c.shown);
        EXPECT_EQ(s.yMin, c.yMin);
        EXPECT_EQ(s.yStep, c.yStep);
        EXPECT_EQ(s.yDivisions, c.divisions);
        // The scale always covers the data.
        EXPECT_LE(s.yMin, c.min);
        EXPECT_GE(s.yMin + s.yStep * s.yDivisions, c.max);
    }
}

TEST(YScaleRule, RangeAcrossZeroKeepsAGridLineAtZero) {
    for (int shown : {1, 3, 6})
        for (double min : {-1.0, -37.0, -260.0, -999.0})
            for (double max : {1.0, 45.0, 730.0}) {
                YScale s = yScaleRule(min, max, 10, shown);
                double linesBelowZero = -s.yMin / s.yStep;
                EXPECT_EQ(linesBelowZero, std::floor(linesBelowZero)) << min << ".." << max;
                EXPECT_LT(s.yMin, 0);
                EXPECT_GT(s.yMin + s.yStep * s.yDivisions, 0);
            }
}

TEST(YScaleRule, DamagedInputStillGivesAScale) {
    for (double bad : {double(FLT_MAX), -1e30, std::nan("")}) {
        YScale s = yScaleRule(bad, 10, 10, 1);
        EXPECT_GT(s.yStep, 0) << bad;
    }
    YScale swapped = yScaleRule(50, 10, 0, 1); // reversed range, raster 0
    EXPECT_EQ(swapped.yMin, 10);
    EXPECT_GT(swapped.yStep, 0);
}

TEST(YAxisLabels, OnlyInteriorLinesAreLabelled) {
    auto labels = yAxisLabels(0, 100, 5);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels.front().text, "100");
    EXPECT_EQ(labels.back().text, "400");
    auto fractional = yAxisLabels(-1, 0.5, 4);
    ASSERT_EQ(fractional.size(), 3u);
    EXPECT_EQ(fractional[0].text, "-0.5");
    EXPECT_EQ(fractional[1].text, "0.0");
}

TEST(XTickRule, BaseStepOfTheTimeAxisSwitchesAfter1800Seconds) {
    EXPECT_EQ(xTickBase(false, 0, 1800), 60);
    EXPECT_EQ(xTickBase(false, 0, 1801), 300);
    EXPECT_EQ(xTickBase(false, 5000, 6800), 60);
    EXPECT_EQ(xTickBase(true, 0, 100000), 100);
}

TEST(XTickRule, PicksTheFirstStepWithAtMostTenIntervals) {
    struct Case {
        double xMin, xMax, xOffset, base;
        double firstTick, step;
        int count;
    };
    const Case cases[] = {
        {0, 3600, 0, 300, 0, 600, 6},         // one hour: every 600 s
        {0, 1200, 0, 60, 0, 120, 10},         // 20 minutes: every 120 s
        {0, 1800, 0, 60, 0, 180, 10},         // 1800 s on the 60 s base
        {0, 4523, 0, 100, 0, 500, 9},         // 45.23 km on the distance base
        {0, 3600, 29417, 300, 29700, 600, 6}, // clock axis from 08:10:17
        {610, 1150, 0, 60, 660, 60, 8},       // zoomed range starts on the next multiple
        {10, 50, 0, 60, 60, 60, -1},          // no tick inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xMin << ".." << c.xMax << " +" << c.xOffset);
        auto t = xTickRule(c.xMin, c.xMax, c.xOffset, c.base);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->firstTick, c.firstTick);
        EXPECT_EQ(t->tickStep, c.step);
        EXPECT_EQ(t->tickCount, c.count);
        EXPECT_EQ(t->xRange, c.xMax - c.xMin);
    }
    EXPECT_FALSE(xTickRule(500, 500, 0, 60));
    EXPECT_FALSE(xTickRule(0, 500, 0, 0));
}

TEST(XTickText, ElapsedClockAndDistance) {
    TUnits metric, us;
    us.SetDateFormat(1);
    EXPECT_EQ(xTickText(3600 * 26 + 61, true, false, metric), "26:01:01"); // hours not wrapped
    EXPECT_EQ(xTickText(3600 * 26 + 61, true, true, metric), "02:01");     // time of day
    EXPECT_EQ(xTickText(3600 * 14, true, true, us), "02:00 pm");
    EXPECT_EQ(xTickText(2500, false, false, metric), "25.00");
}

TEST(PlotMap, MapsValuesToPixelsAndBack) {
    // 600 x 200 area, 40 px y strip, 22 px x strip, 95 px panel.
    PlotMap m = layoutPlot({0, 30, 600, 200, 40, 22, 95}, 0, 3600, 0, 100, 5);
    EXPECT_EQ(m.plotLeft, 40);
    EXPECT_EQ(m.plotWidth, 464);
    EXPECT_EQ(m.plotBottom, 30 + 177);
    EXPECT_EQ(m.plotHeight, 177);
    EXPECT_EQ(m.toPixel(1800, 250), (PixelPoint{40 + 232, 118})); // 207 - 88.5, truncated
    EXPECT_EQ(m.toPixel(-FLT_MAX, -FLT_MAX), (PixelPoint{40, 207}));
    EXPECT_EQ(m.toPixel(FLT_MAX, FLT_MAX), (PixelPoint{504, 0}));
    ValuePoint v = m.toValue(40 + 232, 207 - 177);
    EXPECT_DOUBLE_EQ(v.x, 1800);
    EXPECT_DOUBLE_EQ(v.y, 500);

    PlotMap flat = layoutPlot({0, 0, 600, 200, 40, 0, 95}, 0, 0, 0, 100, 5);
    EXPECT_FALSE(flat.drawable());
    EXPECT_EQ(flat.toValue(100, 100).x, 0);
}

TEST(MarkPositions, RangeIncludesBothEndsAndDistancesUseDisplayUnits) {
    std::vector<TTourSample> marks(4);
    marks[0].Time = 599;
    marks[1].Time = 600;
    marks[2].Time = 1800;
    marks[3].Time = 1801;
    TUnits units;
    EXPECT_EQ(marksInRange(marks, false, units, 600, 1800), (std::vector<int>{1, 2}));
    EXPECT_EQ(markBetween(marks, false, units, 1790, 1810), 2);
    EXPECT_EQ(markBetween(marks, false, units, 1802, 1900), -1);

    TTourSample far;
    far.Dist = 1000; // 10 km
    TUnits miles;
    miles.SetDistUnit(1);
    EXPECT_DOUBLE_EQ(markX(far, true, units), 1000);
    EXPECT_NEAR(markX(far, true, miles), 621.5, 0.01);
}

TEST(BandRows, LiesBetweenTheLimitsWithinThePlot) {
    // Plot rows 0..100 for 0..200 bpm: 2 bpm per pixel.
    PlotMap m = layoutPlot({0, 0, 600, 101, 40, 0, 95}, 0, 3600, 0, 20, 10);
    PixelRows band = bandRows(m, 0, 150, 110);
    EXPECT_EQ(band.top, 25);
    EXPECT_EQ(band.bottom, 45);
    PixelRows clipped = bandRows(m, 0, 260, -20);
    EXPECT_EQ(clipped.top, 0);
    EXPECT_EQ(clipped.bottom, 100);
    EXPECT_TRUE(bandRows(m, 0, 300, 250).empty());
}
