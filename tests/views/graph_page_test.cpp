/*
 * Drives the graph page through its buttons, synthetic mouse events and direct calls, then checks
 * ranges, cursors, menu entries and single pixels. Page builds the setting for most tests: the
 * application first, then a synthetic tour, an optional change to it, and the page on top. The
 * page works on the same tour and units objects the test holds, so a test may alter them
 * afterwards. It must then call the matching notification, such as UnitsChanged,
 * PulsLimitsChanged, RedrawAll or TourEdited, before it looks at the result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "synthetic_tour.h"
#include "tour/channels.h"
#include "tour/edit/delete_stretch.h"
#include "tour/files/tour_file.h"
#include "views/graph/graph_page.h"

using namespace vd;
using namespace vd::views;
using Axis = TGraphPage::Axis;

namespace {

// Creates the application on the first call and returns the same one afterwards. No widget may be
// constructed before it exists.
QApplication& app() {
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are static
    // and not locals of the first call.
    static int argc = 1;
    static char name[] = "graph_page_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive static destructors.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

struct Page {
    // Declared first because members are initialized in declaration order: the application is
    // ready before anything else here. The comma expression turns the call into a value for the
    // initializer.
    bool appReady = (app(), true);
    tour::TTourData tour;
    tour::TUnits units;
    // Declared last, so it is destroyed first, while the tour and units it works on are still
    // alive.
    std::unique_ptr<TGraphPage> page;

    // A tour of the given length; adjust may change the record before the page is built.
    template <class F = void (*)(tour::TTourData&)>
    explicit Page(
        int seconds, int step = 1, F adjust = [](tour::TTourData&) {}) {
        // The extra sample puts one at each end: 3600 s at step 5 gives 721 samples, the last at
        // 720 * 5 = 3600. With a length that is no multiple of step the tour ends at the multiple
        // below.
        fixtures::fillSyntheticTour(tour, seconds / step + 1, step);
        // Must come after the fill, which would overwrite changes to the totals, and before the
        // page is built, since the page picks its first diagram and enables its buttons from the
        // record.
        adjust(tour);
        page = std::make_unique<TGraphPage>(tour, units);
        page->resize(1000, 700);
        page->show();
        // Delivers the pending show and resize events, so that the geometry the tests ask for
        // belongs to the 1000 x 700 page.
        QApplication::processEvents();
    }

    QToolButton* button(const char* name) const {
        auto* b = page->findChild<QToolButton*>(name);
        EXPECT_TRUE(b) << name;
        return b;
    }
    // Sends real mouse events and calls no handler, so a disabled button ignores the click just as
    // it does for a user.
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    QWidget* image() const { return page->findChild<QWidget*>("GraphicImage"); }
    // Drags a cursor by its line from its x to x + dx on the graph image.
    void dragCursor(bool right, int dx) const {
        const QPoint from(page->cursorX(right), page->plotsTop() + 40);
        QTest::mousePress(image(), Qt::LeftButton, {}, from);
        // Built by hand because a drag needs a move with the left button held, and
        // QTest::mouseMove takes no button. A move event names no button as its cause; the held
        // one goes into the buttons argument after it.
        QMouseEvent move(QEvent::MouseMove, from + QPoint(dx, 0), image()->mapToGlobal(from),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(image(), &move);
        QTest::mouseRelease(image(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
};

// Uses thresholds and no exact colour. The grey cursor line (0x80 in each channel) fails on its
// red part, so it does not count as a mark.
bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Both fromY and toY are included. The rows and the column must lie inside the image.
int redPixelsInColumn(const QImage& img, int x, int fromY, int toY) {
    int n = 0;
    for (int y = fromY; y <= toY; ++y)
        n += isRed(img.pixel(x, y));
    return n;
}

} // namespace

TEST(GraphPage, LastDiagramStaysAndSpeedDiagramsAreNeverShownTogether) {
    Page p(3600);
    EXPECT_EQ(p.page->axis(), Axis::Time);
    EXPECT_EQ(p.page->shownCount(), 1);
    EXPECT_TRUE(p.page->shown(tour::chAlti));
    EXPECT_FALSE(p.button("btnGraphAlti")->isEnabled()); // the last diagram cannot go
    // The button is disabled at this point, so the click must change nothing.
    p.click("btnGraphAlti");
    EXPECT_TRUE(p.page->shown(tour::chAlti));

    p.click("btnGraphSpeed");
    EXPECT_TRUE(p.page->shown(tour::chSpeed));
    EXPECT_TRUE(p.button("btnGraphAlti")->isEnabled());
    p.click("btnGraphSkiSpeed");
    EXPECT_FALSE(p.page->shown(tour::chSpeed));
    EXPECT_TRUE(p.page->shown(tour::chSkiSpeed));
    EXPECT_FALSE(p.button("btnGraphSpeed")->isChecked());
    p.click("btnGraphSpeed"); // switches back
    EXPECT_TRUE(p.page->shown(tour::chSpeed));
    EXPECT_FALSE(p.page->shown(tour::chSkiSpeed));

    // Down to one diagram again: that one's button is disabled.
    p.click("btnGraphAlti");
    // Ski speed went when speed came back, so altitude and speed were the two on show and removing
    // altitude leaves one.
    EXPECT_EQ(p.page->shownCount(), 1);
    EXPECT_FALSE(p.button("btnGraphSpeed")->isEnabled());
}

TEST(GraphPage, TourWithoutDistanceOffersNeitherDistanceAxisNorItsDiagrams) {
    // Clears just the total; the table keeps its distances. The page must therefore judge by the
    // total and not by the samples.
    Page p(3600, 1, [](tour::TTourData& t) { t.Slots[0].TotalDist = 0; });
    for (const char* name :
         {"btnGraphSpeed", "btnGraphPower", "btnGraphCad", "btnGraphSteig", "btnGraphDist"})
        EXPECT_FALSE(p.button(name)->isEnabled()) << name;
    EXPECT_TRUE(p.button("btnGraphPuls")->isEnabled());
    EXPECT_TRUE(p.button("btnGraphTime")->isEnabled());
}

TEST(GraphPage, DeviceWithoutAltitudeSensorOpensOnHeartRate) {
    // The table still holds the altitude and temperature curves of the fill. These fields of the
    // record, not the samples, must make the page open on heart rate.
    Page p(3600, 5, [](tour::TTourData& t) {
        t.DeviceType = 4;
        t.Slots[0].DownAlti = 0;
        t.Derived.SegHeight = 0;
        t.FirstAlti = t.FirstTemp = 0;
    });
    EXPECT_TRUE(p.page->shown(tour::chPuls));
    EXPECT_FALSE(p.page->shown(tour::chAlti));
    for (const char* name : {"btnGraphAlti", "btnGraphTemp", "btnGraphSteig"})
        EXPECT_FALSE(p.button(name)->isEnabled()) << name;
    // The pressed state of the buttons has to agree with the diagrams on show, also for a first
    // diagram other than altitude.
    EXPECT_FALSE(p.button("btnGraphAlti")->isChecked());
    EXPECT_TRUE(p.button("btnGraphPuls")->isChecked());
}

TEST(GraphPage, UnitChangeRenamesTheUnitsAndRereadsTheCursors) {
    Page p(3600, 10);
    EXPECT_EQ(p.page->diagram(tour::chAlti).UnitText(), "[m]");
    const int before = p.page->cursorDistance(true);
    // Above 100, the old value and its half lie at least 50 apart, so the tolerance of 10 at the
    // end cannot hide a cursor that was not read again.
    ASSERT_GT(before, 100);
    // What the tour window's recomputation does to the table: distances in the new unit.
    p.units.SetAltiUnit(1);
    p.units.SetDistUnit(1);
    p.units.SetTempUnit(1);
    tour::TTourGrid& grid = p.tour.Slots[0].Grid;
    for (int row = tour::kFirstDataRow; row < grid.rowCount(); ++row)
        grid.at(row, tour::colDist).setInt(grid.cell(row, tour::colDist).asInt() / 2);
    // Has to follow both the new units and the new table, as the cursors take their distances from
    // the table.
    p.page->UnitsChanged();
    EXPECT_EQ(p.page->diagram(tour::chAlti).UnitText(), "[ft]");
    EXPECT_EQ(p.page->diagram(tour::chSpeed).UnitText(), "[mph]");
    EXPECT_EQ(p.page->diagram(tour::chTemp).UnitText(), "[°F]");
    EXPECT_NEAR(p.page->cursorDistance(true), before / 2, 10);
}

TEST(GraphPage, TimeAxisTicksFollowTheTourLength) {
    struct Case {
        int seconds;
        double step;
    };
    // One hour uses the 300 s base: 300 would give 12 intervals, more than the ten allowed, so the
    // step is 600. Twenty minutes use the 60 s base: 60 would give 20 intervals, 120 gives exactly
    // ten.
    for (Case c : {Case{3600, 600}, Case{1200, 120}}) {
        Page p(c.seconds, 10);
        EXPECT_EQ(p.page->diagram(tour::chAlti).XScale().ticks.tickStep, c.step) << c.seconds;
    }
}

TEST(GraphPage, ZoomInTwiceKeepsTheRangeAndZoomOutRestoresTheTour) {
    Page p(3600, 5);
    TGraphPage& g = *p.page;
    p.dragCursor(false, 100);
    p.dragCursor(true, -150);
    // Read before zooming: the new range must take over exactly these two times.
    const int from = g.cursorTime(false), to = g.cursorTime(true);
    ASSERT_GT(from, 0);
    ASSERT_LT(to, 3600);
    EXPECT_FALSE(p.button("btnGraphZoomOut")->isEnabled());
    p.click("btnGraphZoomIn");
    EXPECT_EQ(g.rangeStart(), from);
    EXPECT_EQ(g.rangeEnd(), to);
    // After zooming the cursors stand at the range edges.
    const tour::PlotMap& m = g.diagram(tour::chAlti).plot();
    EXPECT_EQ(g.cursorX(false), m.plotLeft);
    EXPECT_EQ(g.cursorX(true), m.plotRight());
    // The cursors now stand on the edges, so zooming again selects the same range.
    p.click("btnGraphZoomIn");
    EXPECT_EQ(g.rangeStart(), from);
    EXPECT_EQ(g.rangeEnd(), to);
    EXPECT_TRUE(p.button("btnGraphZoomOut")->isEnabled());
    // A single press leads back to the whole tour, although zoom in was pressed twice.
    p.click("btnGraphZoomOut");
    EXPECT_EQ(g.rangeStart(), 0);
    EXPECT_EQ(g.rangeEnd(), 3600);
    EXPECT_FALSE(p.button("btnGraphZoomOut")->isEnabled());
}

TEST(GraphPage, MarkAtTheRangeEndIsDrawnAndOneBeyondIsNot) {
    // Zoomed to 600..1800 s; marks are drawn on the closed range.
    struct Case {
        int markTime;
        bool drawn;
    };
    for (Case c : {Case{1800, true}, Case{1801, false}, Case{600, true}, Case{599, false}}) {
        SCOPED_TRACE(c.markTime);
        // This lambda captures c, so it cannot become a plain function pointer; Page takes the
        // callable's type as a template parameter for such cases.
        Page p(3600, 1, [&](tour::TTourData& t) {
            tour::TTourSample mark;
            mark.Time = c.markTime;
            mark.Name = "Gipfel";
            t.Marks.push_back(mark);
        });
        TGraphPage& g = *p.page;
        ASSERT_TRUE(p.button("btnGraphMarke")->isChecked());
        g.MoveCursor(false, g.diagram(tour::chAlti).ValueToPixel(600, 0).x);
        // Starts one pixel late, so that the loop below brings the right cursor down to 1800.
        g.MoveCursor(true, g.diagram(tour::chAlti).ValueToPixel(1800, 0).x + 1);
        // Cursors may sit a second off their pixel; zoom to the exact range.
        while (g.cursorTime(false) < 600)
            g.MoveCursor(false, g.cursorX(false) + 1);
        while (g.cursorTime(true) > 1800)
            g.MoveCursor(true, g.cursorX(true) - 1);
        // The range must be exact to the second, because the marks at 599 and 1801 lie just one
        // second outside it.
        ASSERT_EQ(g.cursorTime(false), 600);
        ASSERT_EQ(g.cursorTime(true), 1800);
        g.ClickZoomIn();
        // Move the cursors off the edges so that they do not cover the mark.
        g.MoveCursor(false, g.cursorX(false) + 200);
        g.MoveCursor(true, g.cursorX(true) - 200);

        const tour::PlotMap& m = g.diagram(tour::chAlti).plot();
        // A mark outside the range is looked for at the nearer edge, where it would appear if its
        // position were merely clamped to the plot.
        const int x = c.markTime >= 1800 ? m.plotRight() : m.plotLeft;
        const int mid = (g.plotsTop() + g.plotsBottom()) / 2;
        const int red = redPixelsInColumn(g.image(), x, g.plotsTop(), g.plotsBottom());
        EXPECT_EQ(red > 0, c.drawn);
        EXPECT_EQ(isRed(g.image().pixel(x + 3, 3)), c.drawn); // the flag's cloth
        EXPECT_EQ(g.markHint({x, mid}).contains("'Gipfel'"), c.drawn);

        // The button governs the line, the flag and the hint together, so each of the three is
        // checked again.
        p.click("btnGraphMarke"); // off: nothing of the mark stays
        EXPECT_EQ(redPixelsInColumn(g.image(), x, g.plotsTop(), g.plotsBottom()), 0);
        EXPECT_FALSE(isRed(g.image().pixel(x + 3, 3)));
        EXPECT_TRUE(g.markHint({x, mid}).isEmpty());
    }
}

TEST(GraphPage, MarkHintNamesTheMarkAndForThePulseMarkItsHeartRates) {
    Page p(3600, 1, [](tour::TTourData& t) {
        tour::TTourSample mark;
        // The first row's colNr cell holds the start stamp, 08:00 in the synthetic tour; 1800 s
        // later gives the 08:30 in the hint.
        mark.Stamp = t.Slots[0].Grid.cell(tour::kFirstDataRow, tour::colNr).asInt() + 1800;
        mark.Time = 1800;
        // In units of 10 m, so 1234 reads as 12.34 km.
        mark.Dist = 1234;
        mark.Puls = 151.7f;
        mark.RecPuls = 98;
        mark.Name = "Wende";
        t.Marks.push_back(mark);
    });
    TGraphPage& g = *p.page;
    const int x = g.diagram(tour::chAlti).ValueToPixel(1800, 0).x;
    auto hintAt = [&](int px, int py) { return g.markHint({px, py}).toStdString(); };
    const std::string hint = hintAt(x + 8, 10); // on the flag
    EXPECT_EQ(hint, "03.10.2024, 08:30, 'Wende', 12.34 km");
    EXPECT_EQ(hintAt(x + 20, 10), "");
    // Below the flag just the line counts: two pixels beside it still hit, three do not.
    EXPECT_EQ(hintAt(x + 2, 200), hint);
    EXPECT_EQ(hintAt(x + 3, 200), "");
    // Takes an index into Marks. The heart rates are added for this mark alone, and 151.7 is cut
    // to 151, not rounded.
    g.setPulsMark(0);
    EXPECT_EQ(hintAt(x, 200), hint + ": Ausgangspuls=151 bpm; Erholungspuls=98 bpm");
}

TEST(GraphPage, PulsBandFillsTheZoneOnly) {
    Page p(3600, 1, [](tour::TTourData& t) {
        t.PulsUtg = 120;
        t.PulsOtg = 140;
    });
    TGraphPage& g = *p.page;
    p.click("btnGraphPuls");
    const TDiagramm& dg = g.diagram(tour::chPuls);
    // Read after the click, since a second diagram changes the layout.
    const int top = g.diagramTop(tour::chPuls);
    // Three pixels right of the plot's edge, clear of the left cursor that stands there after
    // opening.
    const int x = dg.plot().plotLeft + 3;
    // ValueToPixel counts rows within the diagram, so its top is added to get the row in the
    // composed image. The image is fetched anew on each call, which lets the last check see the
    // redrawn band.
    auto yellowAt = [&](double v) {
        const QRgb c = g.image().pixel(x, top + dg.ValueToPixel(0, v).y);
        return c == qRgb(255, 255, 0);
    };
    // The curve may cross column x; look for white turned yellow a bit off the grid lines.
    int inside = 0;
    // Probes 19 values, 121 to 139. More than ten must be yellow; the others may fall on the
    // curve, which starts at 130, or on a grid line.
    for (double v = 121; v < 140; v += 1)
        inside += yellowAt(v);
    EXPECT_GT(inside, 10);
    for (double v : {100.0, 115.0, 145.0, 160.0})
        EXPECT_FALSE(yellowAt(v)) << v;

    // 145 was outside the band above and falls inside once the upper limit is 150.
    p.tour.PulsOtg = 150;
    g.PulsLimitsChanged();
    EXPECT_TRUE(yellowAt(145));
}

TEST(GraphPage, CursorStepRepaintsNoDiagram) {
    Page p(3600, 1);
    TGraphPage& g = *p.page;
    g.ClickGraphButton(tour::chPuls, true);
    const TDiagramm& dg = g.diagram(tour::chPuls);
    // Covers the columns left of plotRight. The panel beside the plot is left out because its text
    // changes with the cursor.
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

TEST(GraphPage, ComparingWithALongerTourStartsTheRightCursorBeyondTheOwnEnd) {
    Page p(1800, 5);
    TGraphPage& g = *p.page;
    tour::TTourData longer;
    fixtures::fillSyntheticTour(longer, 3600 / 5 + 1, 5);
    // Slot 1 holds the tour compared with; it counts once the flag below is set.
    p.tour.Slots[1] = longer.Slots[0];
    p.tour.TourFlags |= tour::kFlagCompare;
    g.RedrawAll();
    g.ClickXAchsenButton(Axis::Time);
    // The axis spans the longer of the two tours, 3600 s against the page's own 1800 s.
    EXPECT_EQ(g.rangeEnd(), 3600);
    EXPECT_TRUE(g.cursorPos(true).beyond());
    EXPECT_EQ(g.cursorTime(true), 3600);
    QAction* endCompare = nullptr;
    for (QAction* a : g.popupMenu()->actions())
        if (a->text() == "Vergleich beenden")
            endCompare = a;
    ASSERT_TRUE(endCompare);
    EXPECT_TRUE(endCompare->isEnabled());
    QSignalSpy spy(&g, &TGraphPage::endCompareRequested);
    endCompare->trigger();
    EXPECT_EQ(spy.count(), 1);
}

TEST(GraphPage, PopupEditItemsWaitForTheirDialogsAndTheClockAxis) {
    Page p(3600, 5);
    TGraphPage& g = *p.page;
    // Asks for the menu on each call, so that the enabled state is the current one. The return
    // type is spelled out because the two return statements have different types.
    auto item = [&](const QString& text) -> QAction* {
        for (QAction* a : g.popupMenu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    for (const char* text : {"Daten editieren", "Daten löschen", "Marke setzen"})
        EXPECT_FALSE(item(QString::fromUtf8(text))->isEnabled()) << text;
    EXPECT_FALSE(item("Vergleich beenden")->isEnabled());

    g.setEditCommandsAvailable(true);
    for (const char* text : {"Daten editieren", "Daten löschen", "Marke setzen"})
        EXPECT_TRUE(item(QString::fromUtf8(text))->isEnabled()) << text;
    QSignalSpy spy(&g, &TGraphPage::deleteRequested);
    // The entry opens a submenu whose second action stands for the stretch from the left to the
    // right cursor.
    item(QString::fromUtf8("Daten löschen"))->menu()->actions().at(1)->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<tour::edit::CursorStretch>(),
              tour::edit::CursorStretch::LeftToRight);

    // On the clock axis editing stays possible, while deleting and setting a mark do not.
    g.ClickXAchsenButton(Axis::Clock);
    EXPECT_TRUE(item("Daten editieren")->isEnabled());
    EXPECT_FALSE(item(QString::fromUtf8("Daten löschen"))->isEnabled());
    EXPECT_FALSE(item("Marke setzen")->isEnabled());
}

TEST(GraphPage, ResizeWhileHiddenWaitsForThePageToBeShown) {
    Page p(3600, 5);
    TGraphPage& g = *p.page;
    const int shownBottom = g.plotsBottom();
    g.hide();
    g.resize(800, 500);
    // Handles pending events first, so an unchanged layout is not just a resize that has yet to
    // arrive.
    QApplication::processEvents();
    EXPECT_EQ(g.plotsBottom(), shownBottom); // a hidden page is not redrawn
    g.show();
    QApplication::processEvents();
    EXPECT_LT(g.plotsBottom(), 500);
}

// Deleting a stretch rescales the graph as opening does: the axis ends at the new end, the
// cursors stand at the ends with their labels, and a zoom is left.
TEST(GraphPage, DeletedStretchRescalesTheGraph) {
    // This test loads a tour file and does without Page, so it has to create the application
    // itself.
    app();
    tour::TTourData t;
    tour::TUnits units;
    ASSERT_EQ(tour::loadTourFile(VELODAT_DEMO_TOUR, t, {units}), Status::Ok);
    TGraphPage g(t, units);
    g.resize(1000, 700);
    g.show();
    QApplication::processEvents();
    g.MoveCursor(false, 300);
    g.ClickZoomIn();
    ASSERT_GT(g.rangeStart(), 0);
    const tour::edit::EditResult r =
        tour::edit::DeleteStretch(t, {tour::edit::RangeKind::Time, 1800, 3600}, units);
    ASSERT_TRUE(r.changed);
    // Read after the deletion, which shortens the tour.
    const int total = t.Slots[0].TotalTime;
    g.TourEdited(r);
    EXPECT_EQ(g.rangeStart(), 0);
    EXPECT_EQ(g.rangeEnd(), total);
    EXPECT_FALSE(g.findChild<QToolButton*>("btnGraphZoomOut")->isEnabled());
    EXPECT_EQ(g.cursorTime(false), 0);
    EXPECT_EQ(g.cursorTime(true), total);
    EXPECT_EQ(g.cursorX(true), g.diagram(tour::chAlti).plot().plotRight());
}

// Pressed and released channel buttons differ plainly in their background.
TEST(GraphPage, PressedChannelButtonsStandOut) {
    Page p(600);
    QToolButton* on = nullptr;
    QToolButton* off = nullptr;
    for (QToolButton* b : p.page->findChildren<QToolButton*>()) {
        // Skips buttons that are disabled and released. The pressed button of the last diagram is
        // disabled too, but still shows the pressed look.
        if (!b->isEnabled() && !b->isChecked())
            continue;
        (b->isChecked() ? on : off) = b;
    }
    ASSERT_TRUE(on && off);
    const QColor a = on->grab().toImage().pixelColor(4, on->height() / 2);
    const QColor b = off->grab().toImage().pixelColor(4, off->height() / 2);
    const int diff = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                     std::abs(a.blue() - b.blue());
    // Sums the differences of the three channels: 30 in each gives 90 and is not enough, 31 in
    // each gives 93 and passes.
    EXPECT_GT(diff, 90);
}
