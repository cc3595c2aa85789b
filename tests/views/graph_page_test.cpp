#include <gtest/gtest.h>

#include <QApplication>

#include "synthetic_tour.h"
#include "tour/channels.h"
#include "views/graph/graph_page.h"

using namespace vd;
using namespace vd::views;
using Axis = TGraphPage::Axis;

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "graph_page_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive static destructors.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

struct Page {
    bool appReady = (app(), true);
    tour::TTourData tour;
    tour::TUnits units;
    std::unique_ptr<TGraphPage> page;

    explicit Page(int seconds, int step = 1, bool withDistance = true) {
        fixtures::fillSyntheticTour(tour, seconds / step + 1, step);
        if (!withDistance)
            tour.Slots[0].TotalDist = 0;
        page = std::make_unique<TGraphPage>(tour, units);
        page->resize(1000, 700);
        page->show();
        QApplication::processEvents();
    }
};

} // namespace

TEST(GraphPage, OpensOnTheTimeAxisWithAltitudeAndKeepsOneDiagram) {
    Page p(3600);
    EXPECT_EQ(p.page->axis(), Axis::Time);
    EXPECT_EQ(p.page->shownCount(), 1);
    EXPECT_TRUE(p.page->shown(tour::chAlti));
    EXPECT_FALSE(p.page->buttonEnabled(tour::chAlti)); // the last diagram cannot be switched off
    p.page->ClickGraphButton(tour::chAlti, false);
    EXPECT_TRUE(p.page->shown(tour::chAlti));

    p.page->ClickGraphButton(tour::chSpeed, true);
    p.page->ClickGraphButton(tour::chSkiSpeed, true);
    EXPECT_FALSE(p.page->shown(tour::chSpeed)); // the speed diagrams are never shown together
    EXPECT_TRUE(p.page->shown(tour::chSkiSpeed));
    EXPECT_TRUE(p.page->buttonEnabled(tour::chAlti));
}

TEST(GraphPage, TourWithoutDistanceOffersNoDistanceDiagrams) {
    Page p(3600, 1, false);
    for (int c : {tour::chSpeed, tour::chLeist, tour::chCad, tour::chGrad})
        EXPECT_FALSE(p.page->buttonEnabled(c)) << c;
    EXPECT_TRUE(p.page->buttonEnabled(tour::chPuls));
}

TEST(GraphPage, TimeAxisTicksFollowTheTourLength) {
    struct Case {
        int seconds;
        double step;
    };
    for (Case c : {Case{3600, 600}, Case{1200, 120}}) {
        Page p(c.seconds, 10);
        EXPECT_EQ(p.page->diagram(tour::chAlti).XScale().ticks.tickStep, c.step) << c.seconds;
    }
}

TEST(GraphPage, ZoomInTwiceKeepsTheRangeAndZoomOutRestoresTheTour) {
    Page p(3600, 5);
    TGraphPage& g = *p.page;
    g.MoveCursor(false, g.cursorX(false) + 100);
    g.MoveCursor(true, g.cursorX(true) - 150);
    const int from = g.cursorTime(false), to = g.cursorTime(true);
    g.ClickZoomIn();
    EXPECT_EQ(g.rangeStart(), from);
    EXPECT_EQ(g.rangeEnd(), to);
    // After zooming the cursors stand at the range edges.
    const tour::PlotMap& m = g.diagram(tour::chAlti).plot();
    EXPECT_EQ(g.cursorX(false), m.plotLeft);
    EXPECT_EQ(g.cursorX(true), m.plotRight());
    g.ClickZoomIn();
    EXPECT_EQ(g.rangeStart(), from);
    EXPECT_EQ(g.rangeEnd(), to);
    g.ClickZoomOut();
    EXPECT_EQ(g.rangeStart(), 0);
    EXPECT_EQ(g.rangeEnd(), 3600);
}

TEST(GraphPage, CursorStepRepaintsNoDiagram) {
    Page p(3600, 1);
    TGraphPage& g = *p.page;
    g.ClickGraphButton(tour::chPuls, true);
    const TDiagramm& dg = g.diagram(tour::chPuls);
    const QRect plotArea(0, 0, dg.plot().plotRight(), dg.height());
    const QImage before = dg.surface().copy(plotArea);
    const QImage panelBefore = dg.surface().copy();

    const int x = g.cursorX(false);
    g.MoveCursor(false, x + 1);
    EXPECT_EQ(g.cursorX(false), x + 1);
    EXPECT_GT(g.cursorTime(false), 0);
    EXPECT_EQ(dg.surface().copy(plotArea), before); // curves untouched
    EXPECT_NE(dg.surface(), panelBefore);           // "Links:" changed
    // The line stands on the image at the new x; the old column shows the diagram again.
    const int y = g.diagramTop(tour::chPuls) + 5;
    EXPECT_EQ(g.image().pixel(x + 1, y), QColor(0x80, 0x80, 0x80).rgb());
    EXPECT_EQ(g.image().pixel(x - 3, y), dg.surface().pixel(x - 3, 5));
}
