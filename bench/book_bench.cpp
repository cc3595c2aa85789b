// The tour book's index on generated libraries of two-hour rides over 20 years (every kind of
// file): the first index on every core, opening an existing index up to the rows shown first,
// and bringing it up to date after one file changed. The libraries are generated once below the
// temporary folder (VELODAT_BOOK_BENCH_DIR to choose another) and reused.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "book/core/book_index.h"
#include "library_gen.h"

namespace {
namespace fs = std::filesystem;
using namespace vd::book;

fs::path libraryFor(int rides) {
    const char* base = std::getenv("VELODAT_BOOK_BENCH_DIR");
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                         ("velodat-book-bench-" + std::to_string(rides));
    if (!fs::exists(dir / "done")) {
        fs::remove_all(dir);
        test::LibraryPlan plan;
        plan.rides = rides;
        plan.firstYear = 2006;
        plan.years = 20;
        test::makeLibrary((dir / "lib").string(), plan);
        std::ofstream(dir / "done") << rides;
    }
    return dir;
}

void removeIndex(const std::string& db) {
    for (const char* s : {"", "-wal", "-shm"})
        fs::remove(db + s);
}

void reportMemory(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024.0;
}

void BM_FirstIndex(benchmark::State& state) {
    const fs::path dir = libraryFor(int(state.range(0)));
    const std::string db = (dir / "book.sqlite").string();
    const std::vector<std::string> folders{(dir / "lib").string()};
    std::size_t rides = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeIndex(db);
        state.ResumeTiming();
        auto index = BookIndex::open(db);
        index->sync(folders, ReadOptions{});
        rides = index->book(folders).rides.size();
    }
    state.counters["rides"] = double(rides);
    reportMemory(state);
}

void BM_ReopenToFirstRows(benchmark::State& state) {
    const fs::path dir = libraryFor(int(state.range(0)));
    const std::string db = (dir / "book.sqlite").string();
    const std::vector<std::string> folders{(dir / "lib").string()};
    BookIndex::open(db)->sync(folders, ReadOptions{});
    std::size_t rides = 0;
    for (auto _ : state)
        rides = BookIndex::open(db)->book(folders).rides.size();
    state.counters["rides"] = double(rides);
    reportMemory(state);
}

// What the window does after a change was reported: the sync and the new rows.
void BM_OneChangedFile(benchmark::State& state) {
    const fs::path dir = libraryFor(int(state.range(0)));
    const std::string db = (dir / "book.sqlite").string();
    const std::vector<std::string> folders{(dir / "lib").string()};
    auto index = BookIndex::open(db);
    index->sync(folders, ReadOptions{});
    const fs::path changed = dir / "lib" / "texte" / "vx00000.txt";
    std::string original;
    {
        std::ifstream in(changed, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    int round = 0;
    SyncReport r;
    for (auto _ : state) {
        state.PauseTiming();
        // An empty line more or less each round: other bytes, the same ride.
        std::ofstream(changed, std::ios::binary | std::ios::trunc)
            << original << (++round % 2 ? "" : "\r\n");
        state.ResumeTiming();
        r = index->sync(folders, ReadOptions{});
        benchmark::DoNotOptimize(index->book(folders).rides.size());
    }
    std::ofstream(changed, std::ios::binary | std::ios::trunc) << original;
    state.counters["decoded"] = double(r.filesDecoded);
    reportMemory(state);
}

BENCHMARK(BM_FirstIndex)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReopenToFirstRows)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneChangedFile)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
