// ANT download: every recording of velodat-sim's VX8.x device fetched through libantbridge.so
// and the USB stick library at the real pace (57600 baud, 125 ms channel period, one burst
// packet per 3.2 ms), against the simulator's own paced minimum for the bursts it sent: packets
// times the packet slot. "ratio" is the time taken over that minimum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "antlink/antbridge.h"
#include "antlink/recordings.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;
using namespace vd::antlink;

// onEvent writes the three values below under this mutex and waitUntil tests a counter under it,
// so an event from another thread cannot fall between the test and the sleep and lose its wake-up.
std::mutex gMutex;
std::condition_variable gCv;
// Counts rather than flags: onEvent only raises them, so an event that comes before the wait
// begins still satisfies waitUntil.
int gLinked = 0, gFiles = 0;
std::uint32_t gId = 0;

// Handed to DLL_init as the callback. Other kinds of event change nothing here; they only wake the
// waiter, which tests its counter again and sleeps on.
std::int32_t onEvent(std::uint32_t id, std::uint8_t kind) {
    std::lock_guard lock(gMutex);
    if (kind == kEventLinked) {
        // Id and count change under one lock, so once waitUntil has seen gLinked rise, gId is the
        // id to pass to request_file and end_comm.
        gId = id;
        ++gLinked;
    } else if (kind == kEventFileDone) {
        ++gFiles;
    }
    gCv.notify_all();
    return 0;
}

// The counter comes by reference because the predicate must read it afresh at each wake-up; a copy
// would never change. The result is false if the value is not reached within 120 seconds.
bool waitUntil(const int& counter, int value) {
    std::unique_lock lock(gMutex);
    return gCv.wait_for(lock, std::chrono::seconds(120), [&] { return counter >= value; });
}

void BM_AntDownload(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("velodat-antbench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "device");
    // One recording per entry, rec0.dat to rec3.dat. The loop that writes them and the one that
    // requests them both count to 4, so a change to this list has to change both.
    const std::uint16_t blocks[] = {8, 24, 64, 160};
    for (int i = 0; i < 4; ++i)
        test::writeFile(root / "device" / ("rec" + std::to_string(i) + ".dat"),
                        test::makeRecording(blocks[i], i));
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("VELODAT_INI", (root / "Velodat.INI").c_str(), 1);
    vd::test::SimProcess sim({VELODAT_BIN_DIR "/velodat-sim", "ant", "--dir",
                              (root / "device").string(), "--device-id", "815", "--stats",
                              (root / "stats").string()});
    ::setenv("VELODAT_ANT_DEVICE", sim.path().c_str(), 1);
    std::uint8_t buffer[kSharedBufferSize];
    // The steps run in this order and the first failure ends the chain. A kDone from
    // pairing_request is not yet a link: that is reported later through onEvent, hence the wait.
    if (DLL_init(onEvent, buffer) != kDone || change_profile_path((root / "profile").c_str()) != 1 ||
        pairing_request(0) != kDone || !waitUntil(gLinked, 1)) {
        state.SkipWithError("the simulated stick did not link");
        return;
    }
    double took = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::uint16_t i = 0; i < 4; ++i) {
            // Read before the request, so that a file finishing before the wait starts is not
            // missed: with two files done, the wait is for a count of 3. It also keeps the
            // downloads strictly one after another.
            const int before = gFiles;
            if (request_file(gId, i) != kDone || !waitUntil(gFiles, before + 1)) {
                state.SkipWithError("a recording did not arrive");
                // This leaves only the inner loop; the outer one ends because a single iteration
                // is registered.
                break;
            }
        }
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    end_comm(gId);
    DLL_close();
    // The simulator writes its figure once the last packet has left.
    std::string stats;
    // Polls up to 100 times with 20 ms between, about two seconds in all, and stops as soon as the
    // figure is in the text. The text starts empty, so the file is read at least once.
    for (int i = 0; i < 100 && stats.find("min_us=") == std::string::npos; ++i) {
        const auto bytes = test::readFile(root / "stats");
        stats.assign(bytes.begin(), bytes.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double minimum = std::atof(stats.c_str() + stats.find("min_us=") + 7) / 1e6;
    state.counters["took_s"] = took;
    state.counters["paced_min_s"] = minimum;
    // Without a positive minimum the ratio is reported as 0 instead of dividing by it. As an
    // example, 30 s taken over a minimum of 24 s gives 1.25.
    state.counters["ratio"] = minimum > 0 ? took / minimum : 0;
    fs::remove_all(root);
}
// Real time, because this thread spends the download asleep in waitUntil and its CPU time would
// show next to nothing.
BENCHMARK(BM_AntDownload)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A stick that takes every message and answers none: how long asking it for a channel
// (pairing_request) and closing the link (DLL_close) wait for it.
void BM_MuteStick(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("velodat-antmute-" + std::to_string(::getpid()));
    fs::create_directories(root / "device");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("VELODAT_INI", (root / "Velodat.INI").c_str(), 1);
    vd::test::SimProcess sim({VELODAT_BIN_DIR "/velodat-sim", "ant", "--dir",
                              (root / "device").string(), "--fault", "mute"});
    ::setenv("VELODAT_ANT_DEVICE", sim.path().c_str(), 1);
    std::uint8_t buffer[kSharedBufferSize];
    double pairing = 0, closing = 0;
    for (auto _ : state) {
        if (DLL_init(onEvent, buffer) != kDone) {
            state.SkipWithError("the simulated stick did not open");
            break;
        }
        auto start = std::chrono::steady_clock::now();
        // Success is the error here: with a mute stick a kDone would mean the fault was not in
        // effect, and the time measured would not be that of an unanswered request.
        if (pairing_request(0) == kDone)
            state.SkipWithError("a stick that answers nothing opened a channel");
        pairing = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The clock starts anew, so the time spent on pairing is not counted into the closing.
        start = std::chrono::steady_clock::now();
        DLL_close();
        closing = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pairing_request_s"] = pairing;
    state.counters["DLL_close_s"] = closing;
    fs::remove_all(root);
}
BENCHMARK(BM_MuteStick)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
