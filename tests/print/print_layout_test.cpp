/*
 * Checks the arithmetic that shares out a printed page, using plain numbers and no printer. The
 * functions take sizes in pixels, resolutions or counts and return rectangles, heights, column
 * edges or page orders, which are compared with values worked out by hand. Divisions are whole,
 * and the cases show where a remainder goes. Row counts and page counts stay at least 1 even for a
 * page too small or a table without samples.
 */
#include <gtest/gtest.h>

#include "views/print/list_print.h"
#include "views/print/print_layout.h"

using namespace vd::views;

TEST(PrintLayout, PageAreaLeavesTheBindingMarginOnTheLongEdge) {
    // 600 dpi: 2/3 inch = 400 pixels, on the left in portrait and on the top in landscape.
    EXPECT_EQ(pageArea(4800, 6800, 600, 600, false), (PageRect{400, 0, 4400, 6800}));
    EXPECT_EQ(pageArea(6800, 4800, 600, 600, true), (PageRect{0, 400, 6800, 4400}));
    // Whole division: 100 dpi gives 33 x 2.
    EXPECT_EQ(pageArea(800, 1100, 100, 100, false).left, 66);
    EXPECT_EQ(pageArea(1100, 800, 300, 100, true).top, 200); // landscape takes the x resolution
}

TEST(PrintLayout, HeaderIsTwoBigLinesAndFourAndAHalfSmallOnes) {
    // A point is 1/72 inch: 600 x 8 / 72 = 66.7 is cut to 66, and 14 points give 116. Four and a
    // half lines of 66 are the 297 below.
    EXPECT_EQ(lineHeightPx(600, 8), 66);
    EXPECT_EQ(lineHeightPx(600, 14), 116);
    EXPECT_EQ(headerHeight(66, 116), 2 * 116 + 297);
}

TEST(PrintLayout, GraphicOrientation) {
    struct Case {
        int shown;
        bool option;
        bool landscape;
    };
    for (Case c : {Case{1, false, true}, Case{3, false, true}, Case{4, false, false},
                   Case{8, false, false}, Case{4, true, true}, Case{8, true, true}})
        EXPECT_EQ(graphicLandscape(c.shown, c.option), c.landscape) << c.shown << c.option;
}

TEST(PrintLayout, DiagramHeightsShareTheRestAndTheLastGetsTheLabels) {
    EXPECT_EQ(diagramHeights(1000, 3, 100), (std::vector<int>{300, 300, 400}));
    // 1002 less 100 for the labels is 902, or 225 each with 2 over; the first two diagrams get one
    // pixel more, and the last adds the labels: 225 + 100 = 325.
    EXPECT_EQ(diagramHeights(1002, 4, 100), (std::vector<int>{226, 226, 225, 325}));
    EXPECT_TRUE(diagramHeights(1000, 0, 100).empty());
}

TEST(PrintLayout, TableRowsAndPages) {
    EXPECT_EQ(tableRowsPerPage(1000, 100, 10), 85);
    EXPECT_EQ(tableRowsPerPage(100, 100, 10), 1); // never zero rows: no division by zero later
    EXPECT_EQ(tableRowsPerPage(1000, 100, 0), 1);
    struct Case {
        int samples, rows, pages;
    };
    for (Case c : {Case{85, 85, 1}, Case{86, 85, 2}, Case{170, 85, 2}, Case{1, 85, 1},
                   Case{0, 85, 1}})
        EXPECT_EQ(tablePageCount(c.samples, c.rows), c.pages) << c.samples;
}

TEST(PrintLayout, TableColumnsNumberColumnThenTenEqualOnes) {
    // 1060 is the width, not the right edge: (1060 - 60) / 10 = 100 for each column, and the last
    // edge is 1160.
    const std::vector<int> e = tableColumnEdges(100, 1060, 60);
    ASSERT_EQ(e.size(), 12u);
    EXPECT_EQ(e[0], 100);
    EXPECT_EQ(e[1], 160);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(e[i + 1] - e[i], 100) << i;
}

TEST(PrintLayout, NumberColumnThenEqualColumnsForAnyCount) {
    EXPECT_EQ(numberColumnEdges(100, 660, 60, 7),
              (std::vector<int>{100, 160, 260, 360, 460, 560, 660, 760}));
    EXPECT_EQ(numberColumnEdges(100, 660, 60, 1), (std::vector<int>{100, 160}));
    // A width of 40 is less than the number column's 60, so the other columns shrink to nothing
    // instead of going negative.
    EXPECT_EQ(numberColumnEdges(100, 40, 60, 3), (std::vector<int>{100, 160, 160, 160}));
}

TEST(PrintLayout, ListRowsLeaveTheCaptionBandAndTheFrame) {
    EXPECT_EQ(listRowsPerPage(60, {2, 2, true, Qt::AlignHCenter}), 56);
    EXPECT_EQ(listRowsPerPage(60, {1, 1, false, Qt::AlignRight}), 58);
    EXPECT_EQ(listRowsPerPage(2, {1, 1, false, Qt::AlignRight}), 1);
}

TEST(PrintLayout, SheetOrderFollowsCollation) {
    EXPECT_EQ(sheetOrder(3, 2, true), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(sheetOrder(3, 2, false), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(sheetOrder(2, 1, false), (std::vector<int>{1, 2}));
    // No copies counts as one.
    EXPECT_EQ(sheetOrder(2, 0, true), (std::vector<int>{1, 2}));
}

TEST(PrintLayout, HeartRateHighlightIsStrictlyInsideTheLimits) {
    EXPECT_FALSE(pulsInZone(110, 110, 150));
    EXPECT_FALSE(pulsInZone(150, 110, 150));
    EXPECT_TRUE(pulsInZone(110.5f, 110, 150));
    EXPECT_TRUE(pulsInZone(149, 110, 150));
    EXPECT_FALSE(pulsInZone(100, 110, 150));
}
