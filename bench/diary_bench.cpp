// The training diary's cost. What the figures add to the first index: the per-ride figures
// (zone rule, TRIMP, fastest 10 and 40 km) on the generated library's two-hour rides, beside the
// whole first index of 5,000 rides (bench_book's BM_FirstIndex, which includes them); the load,
// zone weeks, bests and bikes of a 5,000-ride book; and the load chart over 20 years, from the
// rides to the drawn picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>

#include "book/core/bikes.h"
#include "book/core/book_index.h"
#include "book/core/diary.h"
#include "book/ui/diary_charts.h"
#include "library_gen.h"
#include "tour/files/tour_file.h"

namespace {
namespace fs = std::filesystem;
using namespace vd::book;

fs::path libraryFor(int rides) {
    return test::benchLibrary(rides);
}

// The first index of the library, as bench_book measures it, for the share the figures take.
void BM_FirstIndex5000(benchmark::State& state) {
    const fs::path dir = libraryFor(5000);
    const std::string db = (dir / "diary-bench.sqlite").string();
    const std::vector<std::string> folders{(dir / "lib").string()};
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* s : {"", "-wal", "-shm"})
            fs::remove(db + s);
        state.ResumeTiming();
        auto index = BookIndex::open(db);
        index->sync(folders, ReadOptions{});
        benchmark::DoNotOptimize(index->book(folders).rides.size());
    }
}

// The figures of one ride of the library (360 samples, two hours), over 100 different rides;
// 5,000 times this is what the figures add to the first index on one core.
void BM_FiguresPerRide(benchmark::State& state) {
    std::vector<vd::tour::TTourData> tours(100);
    vd::tour::TUnits units;
    for (std::size_t i = 0; i < tours.size(); ++i) {
        const std::string text = test::vxTextOf(
            test::makeRecording(2024, 1 + int(i % 12), 1 + int(i % 28), 9, 0, 360, 243 + int(i % 10) * 9,
                                120 + int(i % 30)));
        vd::tour::loadTourFile({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                               tours[i], vd::tour::LoadContext{units});
    }
    const RiderHeart heart;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(diaryFiguresOf(tours[i], heart));
        i = (i + 1) % tours.size();
    }
}

Book book5000() {
    const fs::path dir = libraryFor(5000);
    const std::string db = (dir / "diary-bench-book.sqlite").string();
    const std::vector<std::string> folders{(dir / "lib").string()};
    auto index = BookIndex::open(db);
    index->sync(folders, ReadOptions{});
    return index->book(folders);
}

// What the window computes from the index after each sync or filter change.
void BM_LoadZonesBestsBikes5000(benchmark::State& state) {
    const Book b = book5000();
    const BikeList bikes = defaultBikes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadSeries(b.rides).size());
        benchmark::DoNotOptimize(zoneWeeks(b.rides).size());
        benchmark::DoNotOptimize(bestsOf(b.rides).size());
        benchmark::DoNotOptimize(bikeUse(bikes, b.rides).size());
    }
    state.counters["rides"] = double(b.rides.size());
}

// The load chart over the library's 20 years (7,300 days): the series from 5,000 rides and the
// picture at the window's size.
void BM_LoadChart20Years(benchmark::State& state) {
    const Book b = book5000();
    LoadChart chart;
    QImage image(1500, 400, QImage::Format_ARGB32_Premultiplied);
    std::size_t days = 0;
    for (auto _ : state) {
        chart.setDays(loadSeries(b.rides));
        days = chart.days().size();
        QPainter p(&image);
        chart.paint(p, image.rect());
    }
    state.counters["days"] = double(days);
}

// The picture alone, the series already made.
void BM_LoadChartPaint20Years(benchmark::State& state) {
    const Book b = book5000();
    LoadChart chart;
    chart.setDays(loadSeries(b.rides));
    QImage image(1500, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        chart.paint(p, image.rect());
    }
}

BENCHMARK(BM_FirstIndex5000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FiguresPerRide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadZonesBestsBikes5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChart20Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChartPaint20Years)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
