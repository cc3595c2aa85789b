// Drawing cost of the graph page on a 12-hour tour (43,200 samples, one per second) at
// 1280 x 1024: a full redraw of eight stacked diagrams, and one cursor step of one pixel, which
// repaints only the cursor head and line and the value cells that changed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <memory>
#include <vector>

#include "synthetic_tour.h"
#include "tour/scales.h"
#include "views/diagram/diagram.h"
#include "views/graph/graph_channels.h"
#include "views/graph/graph_page.h"

using namespace vd;

namespace {

constexpr int kSamples = 43200;

// Filled on the first call and kept for the whole run, so the benchmarks share one tour and its
// generation is paid for once.
const tour::TTourData& bigTour() {
    static tour::TTourData t = [] {
        tour::TTourData d;
        fixtures::fillSyntheticTour(d, kSamples, 1);
        return d;
    }();
    return t;
}

void BM_EightDiagramsFullRedraw(benchmark::State& state) {
    const tour::TTourData& t = bigTour();
    const tour::TTourGrid& grid = t.Slots[0].Grid;
    QImage image(1280, 1024, QImage::Format_RGB32);
    // 30 pixels stay free at the top and 22 are kept for the time scale under the last diagram,
    // which leaves 972 to share.
    const int shared = 1024 - 30 - 22, n = views::kGraphChannels;
    const auto ticks = tour::xTickRule(0, t.Slots[0].TotalTime, 0, 300);
    std::vector<std::unique_ptr<views::TDiagramm>> diagrams;
    std::vector<int> tops;
    int y = 30;
    for (int c = 0; c < n; ++c) {
        const views::GraphChannel& ch = views::graphChannel(c);
        // The remainder goes one pixel each to the first diagrams. With eight channels, 972 / 8 is
        // 121 with 4 left over: four diagrams of 122, three of 121 and the last of 121 + 22 = 143,
        // which with the 30 at the top fill 1024 exactly.
        const int h = shared / n + (c < shared % n) + (c == n - 1 ? 22 : 0);
        auto dg = std::make_unique<views::TDiagramm>(
            views::graphName(c), QString::fromUtf8(ch.shortName), views::graphUnit(c, {}),
            ch.curveColour, ch.compareColour, 0, y, 1280, h, 0x69 | views::kDgTitle,
            views::DiagramExtras{95, views::graphDecimals(c), nullptr, 10});
        dg->SetPen(views::kPenCurve, 2, Qt::SolidLine, 0);
        dg->SetValueLabels({"", "Links:", "Rechts:", "Diff:", "Mittel:", "Max:", "Min:"});
        // Only the last diagram gets height for the time scale; the others pass 0, though all use
        // the same ticks so that their curves line up.
        dg->SetXScale(*ticks, c == n - 1 ? 22 : 0, "", false);
        const tour::TValueStat& s = t.Slots[0].Stats[c];
        const tour::YScale ys = tour::yScaleRule(s.min, s.max, ch.raster, n);
        dg->SetYScale(ys.yMin, ys.yStep, ys.yDivisions, tour::kYAxisWidth, false);
        // Channel c is drawn from grid column c + 3 against the time column. The grid is passed by
        // address and belongs to the static tour, which outlives the diagrams.
        dg->SetCurve(&grid, c + 3, tour::colTime, tour::kFirstDataRow, grid.rowCount() - 1, false);
        tops.push_back(y);
        y += h;
        diagrams.push_back(std::move(dg));
    }
    // Scales and curves are set up once above, so the timing covers only the redraws and copying
    // each surface to its place.
    for (auto _ : state) {
        QPainter p(&image);
        for (int c = 0; c < n; ++c) {
            diagrams[c]->Redraw();
            p.drawImage(0, tops[c], diagrams[c]->surface());
        }
    }
    state.counters["samples"] = kSamples;
}
BENCHMARK(BM_EightDiagramsFullRedraw)->Unit(benchmark::kMillisecond);

// The page is built on the caller's tour and units, passed by reference. Both callers declare them
// before the page, so they are destroyed after it.
std::unique_ptr<views::TGraphPage> makePage(tour::TTourData& t, tour::TUnits& units) {
    auto page = std::make_unique<views::TGraphPage>(t, units);
    page->resize(1280, 1024 + 40);
    for (int c :
         {tour::chGrad, tour::chPuls, tour::chSpeed, tour::chLeist, tour::chCad, tour::chTemp})
        page->ClickGraphButton(c, true);
    return page;
}

// The page shows seven diagrams: the two speed diagrams are never shown together.
void BM_PageFullRedraw(benchmark::State& state) {
    // A copy, because the page takes a tour it may change and bigTour() is shared and const.
    tour::TTourData t = bigTour();
    tour::TUnits units;
    auto page = makePage(t, units);
    for (auto _ : state)
        page->RedrawAll();
}
BENCHMARK(BM_PageFullRedraw)->Unit(benchmark::kMillisecond);

void BM_PageCursorStep(benchmark::State& state) {
    tour::TTourData t = bigTour();
    tour::TUnits units;
    auto page = makePage(t, units);
    page->MoveCursor(false, 400);
    // The step alternates between +1 and -1, so from 400 the cursor is sent to 401, back to 400
    // and so on. It stays in place however many iterations run, and each one is a move of one
    // pixel.
    int step = 1;
    for (auto _ : state) {
        page->MoveCursor(false, page->cursorX(false) + step);
        step = -step;
    }
}
BENCHMARK(BM_PageCursorStep)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because the page benchmarks create widgets, which need a
// QApplication first.
int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform when constructed. A platform
    // already set in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows, so whatever is left is a mistyped one and
    // ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
