#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <vector>

#include "tour/sample.h"
#include "tour/scales.h"
#include "tour/tour_grid.h"
#include "views/diagram/diagram.h"
#include "views/diagram/painting.h"

using namespace vd;
using namespace vd::views;
using tour::kNoValue;

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "diagram_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive static destructors.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

constexpr std::uint32_t kRed = 0x0000FF; // curve colour, 0x00BBGGRR

// Samples at x = 0, 10, .. with y from a function; x in the time column, y in the altitude one.
template <class F> tour::TTourGrid ramp(int count, F y) {
    tour::TTourGrid g;
    for (int k = 0; k < count; ++k) {
        g.at(tour::kFirstDataRow + k, tour::colTime).setInt(k * 10);
        g.at(tour::kFirstDataRow + k, tour::colAlti).setFloat(y(k * 10));
    }
    return g;
}

bool isCurve(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Columns of the image holding curve pixels, as [first, last]; {-1, -1} when none.
std::pair<int, int> curveColumns(const QImage& img, int fromX = 0, int toX = -1) {
    if (toX < 0)
        toX = img.width() - 1;
    int first = -1, last = -1;
    for (int x = fromX; x <= toX; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (isCurve(img.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

bool hasDark(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                return true;
    return false;
}

struct Fixture {
    bool appReady = (app(), true); // fonts need the application before the diagram
    tour::TTourGrid table;
    TDiagramm dg;

    Fixture(tour::TTourGrid g, double xMin, double xMax, std::uint32_t flags = 0x29,
            int rightMargin = 95, int xAxisHeight = 22)
        : table(std::move(g)), dg("Höhe", "Höhe", "m", kRed, 0x808080, 0, 0, 400, 160, flags,
                                  {rightMargin, 1, nullptr, 10}) {
        dg.SetPen(kPenCurve, 2, Qt::SolidLine, 0);
        dg.SetValueLabels({"", "Links:", "Rechts:", "Diff:", "Mittel:", "Max:", "Min:"});
        auto ticks = tour::xTickRule(xMin, xMax, 0, tour::xTickBase(false, xMin, xMax));
        dg.SetXScale(*ticks, xAxisHeight, "", false);
        dg.SetYScale(0, 20, 5, tour::kYAxisWidth, false);
        dg.SetCurve(&table, tour::colAlti, tour::colTime, tour::kFirstDataRow, table.rowCount() - 1,
                    true);
    }
};

} // namespace

TEST(DiagramPixels, CurveIsCutAtTheLeftAndRightPlotEdges) {
    // Data 0..1990 s rising from 0 to 99.5; the plot shows 500..1500 s.
    Fixture f(ramp(200, [](int x) { return x / 20.0f; }), 500, 1500);
    const tour::PlotMap& m = f.dg.plot();
    auto [first, last] = curveColumns(f.dg.surface());
    EXPECT_EQ(first, m.plotLeft);
    EXPECT_EQ(last, m.plotRight());
    // Where it enters, the curve stands at the value of the left edge (25), not at a sample's.
    const int yAt25 = f.dg.ValueToPixel(500, 25).y;
    bool found = false;
    for (int y = yAt25 - 2; y <= yAt25 + 2; ++y)
        found |= isCurve(f.dg.surface().pixel(m.plotLeft, y));
    EXPECT_TRUE(found);
}

TEST(DiagramPixels, CurveInsideTheRangeKeepsItsOwnEnds) {
    Fixture f(ramp(50, [](int) { return 50.0f; }), 0, 1000); // 0..490 s
    auto [first, last] = curveColumns(f.dg.surface());
    EXPECT_EQ(first, f.dg.plot().plotLeft);
    EXPECT_EQ(last, f.dg.ValueToPixel(490, 50).x);
}

TEST(DiagramPixels, NoValueLeavesAGap) {
    // No values from 400 s to 590 s.
    Fixture f(ramp(100, [](int x) { return x >= 400 && x < 600 ? kNoValue : 40.0f; }), 0, 990);
    const int gapFrom = f.dg.ValueToPixel(390, 0).x + 2, gapTo = f.dg.ValueToPixel(600, 0).x - 2;
    EXPECT_EQ(curveColumns(f.dg.surface(), gapFrom, gapTo).first, -1);
    EXPECT_NE(curveColumns(f.dg.surface(), 0, gapFrom).first, -1);
    EXPECT_NE(curveColumns(f.dg.surface(), gapTo).first, -1);
}

TEST(DiagramPixels, ValuePanelRepaintsOnlyChangedCellsAndLeavesNoValueEmpty) {
    Fixture f(ramp(10, [](int) { return 10.0f; }), 0, 90, 0x69);
    TDiagramm& dg = f.dg;
    ASSERT_EQ(dg.linesShown(), 7);
    const std::vector<float> v1 = {0, 12.5f, kNoValue, 3, 4, 5, 6};
    QRect shown = dg.ShowValues(v1);
    EXPECT_FALSE(shown.isEmpty());

    const int lineHeight = shown.height() / 7;
    auto cell = [&](int i) {
        return QRect(shown.right() - 40, shown.top() + i * lineHeight, 40, lineHeight);
    };
    EXPECT_TRUE(hasDark(dg.surface(), cell(1)));
    EXPECT_FALSE(hasDark(dg.surface(), cell(2))); // no value: an empty silver cell
    EXPECT_EQ(dg.surface().pixel(cell(2).center()), bgrColour(kSilver).rgb());

    EXPECT_EQ(dg.DrawValue(3, 3.0f), 0); // unchanged: nothing painted
    EXPECT_EQ(dg.DrawValue(2, kNoValue), 0);
    EXPECT_GT(dg.DrawValue(1, kNoValue), 0); // the old text is wiped
    EXPECT_FALSE(hasDark(dg.surface(), cell(1)));
    EXPECT_TRUE(hasDark(dg.surface(), cell(3)));
}

TEST(DiagramPixels, LastXLabelIsLeftOutWhenItWouldStickOut) {
    // 0..3700 s: ticks every 600 s, the last one (01:00:00) inside the plot near its right end.
    struct Case {
        int rightMargin;
        bool labelShown;
    };
    for (Case c : {Case{95, true}, Case{10, false}}) {
        Fixture f(ramp(371, [](int) { return 30.0f; }), 0, 3700, 0x29, c.rightMargin);
        const int px = f.dg.ValueToPixel(3600, 0).x;
        const int bottom = f.dg.plot().plotBottom;
        // Tick and label sit below the plot around px; the 3000 s label ends well left of it.
        const QRect around(px - 8, bottom + 3, 16, 18);
        EXPECT_EQ(hasDark(f.dg.surface(), around), c.labelShown) << c.rightMargin;
    }
}
