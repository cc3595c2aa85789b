// The tour book's index on generated libraries of two-hour rides over 20 years (every kind of
// file): the first index on every core, opening an existing index up to the rows shown first,
// and bringing it up to date after one file changed. The libraries are generated once below the
// temporary folder (VELODAT_BOOK_BENCH_DIR to choose another) and reused.
//
// Memory peaks of the first index of libraries that are hard on it: eight VX text files of
// 65 MB (the largest tour file read), and 5,000 folders nested in each other. Each pass runs in
// a child process of its own, so that its peak (the child's maximum resident size) is its alone;
// the CPUs the child may use are the benchmark's argument (0: all of this process's).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "book/core/book_index.h"
#include "library_gen.h"

namespace {
namespace fs = std::filesystem;
using namespace vd::book;

fs::path libraryFor(int rides) {
    return test::benchLibrary(rides);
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

// A VX text file of one ride of 20-second samples, as long as a tour file may be (65 MB).
std::string largeText() {
    constexpr int kSamples = 1'400'000;
    std::string text = "VXFile\r\n4\r\n4\t0\t01.01.2007\t06:00:00\t0\t01.01.2007\t08:00:00\t0\t"
                       "02:00:00\t34\r\n" +
                       std::to_string(kSamples * 135 / 10) + "\r\n" + std::to_string(kSamples) + "\r\n";
    for (int i = 0; i < kSamples; ++i)
        text += std::to_string(i * 20) + '\t' + std::to_string(21600 + i * 20) + '\t' +
                std::to_string(i * 135 / 10) + "\t2430\t120\t" + std::to_string(i % 40) +
                "\t0\t85\t18\r\n";
    return text;
}

fs::path largeLibrary() {
    const char* base = std::getenv("VELODAT_BOOK_BENCH_DIR");
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "velodat-book-bench-large";
    if (!fs::exists(dir / "done")) {
        fs::remove_all(dir);
        fs::create_directories(dir / "lib");
        const std::string text = largeText();
        for (int i = 0; i < 8; ++i)
            std::ofstream(dir / "lib" / ("lang" + std::to_string(i) + ".txt"), std::ios::binary) << text;
        std::ofstream(dir / "done") << text.size();
    }
    return dir;
}

fs::path deepLibrary() {
    const char* base = std::getenv("VELODAT_BOOK_BENCH_DIR");
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "velodat-book-bench-deep";
    if (!fs::exists(dir / "done")) {
        fs::create_directories(dir / "lib");
        test::makeLibrary((dir / "lib").string(), {.rides = 20, .firstYear = 2020, .years = 1});
        // Made one step at a time: deeper down the path is longer than the system takes.
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd) || ::chdir((dir / "lib").c_str()) != 0)
            return dir;
        for (int i = 0; i < 5000 && ::mkdir("d", 0700) == 0 && ::chdir("d") == 0; ++i)
            std::ofstream(".keep") << i;
        if (::chdir(cwd) != 0)
            return dir;
        std::ofstream(dir / "done") << 5000;
    }
    return dir;
}

// Runs the first index of the library in a child process limited to `cpus` CPUs and returns
// the child's peak resident size in MB (negative when it failed).
double childPeakMB(const fs::path& dir, int cpus, const SyncLimits& limits, std::size_t* rides) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (cpus > 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int c = 0; c < cpus; ++c)
                CPU_SET(c, &set);
            ::sched_setaffinity(0, sizeof set, &set);
        }
        const std::string db = (dir / "book.sqlite").string();
        removeIndex(db);
        const std::vector<std::string> folders{(dir / "lib").string()};
        auto index = BookIndex::open(db);
        index->sync(folders, ReadOptions{}, limits);
        const std::size_t n = index->book(folders).rides.size();
        (void)!::write(pipeFds[1], &n, sizeof n);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::size_t n = 0;
    (void)!::read(pipeFds[0], &n, sizeof n);
    ::close(pipeFds[0]);
    int status = 0;
    rusage u{};
    if (pid < 0 || ::wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status))
        return -1;
    *rides = n;
    return double(u.ru_maxrss) / 1024.0;
}

// Arguments: the CPUs, and 1 for the default budget or 0 for none (the threads alone bound it).
void BM_PeakLargeTextFiles(benchmark::State& state) {
    const fs::path dir = largeLibrary();
    SyncLimits limits;
    if (state.range(1) == 0)
        limits.memoryBytes = ~std::size_t(0);
    std::size_t rides = 0;
    double peak = 0;
    for (auto _ : state)
        peak = childPeakMB(dir, int(state.range(0)), limits, &rides);
    state.counters["rides"] = double(rides);
    state.counters["child_peak_rss_MB"] = peak;
}

void BM_PeakDeepFolders(benchmark::State& state) {
    const fs::path dir = deepLibrary();
    std::size_t rides = 0;
    double peak = 0;
    for (auto _ : state)
        peak = childPeakMB(dir, 0, SyncLimits{}, &rides);
    state.counters["rides"] = double(rides);
    state.counters["child_peak_rss_MB"] = peak;
}

BENCHMARK(BM_FirstIndex)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReopenToFirstRows)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneChangedFile)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakLargeTextFiles)->Args({0, 1})->Args({3, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakDeepFolders)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
