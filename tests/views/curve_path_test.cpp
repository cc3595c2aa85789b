#include <gtest/gtest.h>

#include <vector>

#include "tour/curve_path.h"
#include "tour/sample.h"

using namespace vd::tour;

namespace {

// A table with x in column colTime and y in column colAlti, rows from kFirstDataRow.
TTourGrid table(const std::vector<std::pair<int, float>>& points) {
    TTourGrid g;
    int row = kFirstDataRow;
    for (auto [x, y] : points) {
        g.at(row, colTime).setInt(x);
        g.at(row, colAlti).setFloat(y);
        ++row;
    }
    return g;
}

// Plot 100 px wide from x pixel 10, 100 px high with its bottom at y pixel 100: 1 px per unit.
PlotMap map(double xMin) {
    return layoutPlot({0, 0, 111, 101, 10, 0, 0}, xMin, 100, 0, 10, 10);
}

CurvePath trace(const TTourGrid& g, double xMin) {
    CurvePath p;
    traceCurve(map(xMin), {&g, colAlti, colTime, kFirstDataRow, g.rowCount() - 1}, p);
    return p;
}

} // namespace

TEST(CurvePath, ClipsAtTheLeftAndRightPlotEdges) {
    // x 0..200 in steps of 40 with xMin 50: the plot shows 50..150.
    TTourGrid g = table({{0, 0}, {40, 20}, {80, 60}, {120, 20}, {160, 100}, {200, 0}});
    CurvePath p = trace(g, 50);
    ASSERT_EQ(p.runs, std::vector<int>{4});
    EXPECT_EQ(p.points.front(), (PixelPoint{10, 100 - 30})); // 20 + 40 * 10/40 at the edge
    EXPECT_EQ(p.points[1], (PixelPoint{40, 40}));
    EXPECT_EQ(p.points[2], (PixelPoint{80, 80}));
    EXPECT_EQ(p.points.back(), (PixelPoint{110, 100 - 80})); // 20 + 80 * 30/40 at the edge
}

TEST(CurvePath, NoValueLeavesAGapAndYIsNotClipped) {
    TTourGrid g = table({{0, 10}, {20, 500}, {40, kNoValue}, {60, 30}, {80, -40}});
    CurvePath p = trace(g, 0);
    ASSERT_EQ(p.runs, (std::vector<int>{2, 2}));
    EXPECT_EQ(p.points[1], (PixelPoint{30, 100 - 500}));
    EXPECT_EQ(p.points[2], (PixelPoint{70, 70}));
    EXPECT_EQ(p.points[3], (PixelPoint{90, 140}));
}

TEST(CurvePath, EqualPixelsAreStoredOnceAndBadSourcesGiveNothing) {
    TTourGrid g = table({{0, 5}, {0, 5}, {0, 5}, {1, 5}});
    EXPECT_EQ(trace(g, 0).points.size(), 2u);

    CurvePath p;
    traceCurve(map(0), {nullptr, colAlti, colTime, 2, 10}, p);
    EXPECT_TRUE(p.points.empty());
    traceCurve(map(0), {&g, colAlti, colTime, 3, 1000}, p); // last row beyond the table
    EXPECT_EQ(p.points.size(), 2u);
}
