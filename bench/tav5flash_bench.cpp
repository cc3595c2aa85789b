// Flashing a full TAV5 image (0x1400..0xFFFF, 472 pages) at 9600 baud through velodat-sim
// tav5-boot, against the protocol's own minimum: every frame and answer byte at ten bit times
// per byte, plus the waits the flasher must make (closing the port after the connection test
// and after the update, 200 ms before and 500 ms after each; 500 ms before opening again).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/run_program.h"
#include "support/sim_process.h"
#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/flash_run.h"
#include "tav5flash/flash_ports.h"
#include "tav5flash/firmware_text.h"

namespace {

using namespace vd::tav5flash;

struct QuietView : FlashView {
    bool ok = false;
    void log(const std::string&) override {}
    void finished(const FlashResult& result) override { ok = result.ok(); }
};

constexpr int kBaud = 9600;

// The firmware text of a full data-processor image.
std::string fullImageText() {
    return vd::test::sectionText("[DP bench]", {{0x1400, 0xEC00}});
}

// The protocol's minimum for flashing the image: its frames and answers on the line, and the
// waits the flasher must make.
double minimumSeconds(const ProcessorImage& image, const FlashTiming& timing) {
    const double lineBytes = 2 + (kInitFrameBytes + 1) +
                             double(image.pages()) * (kWriteFrameBytes + 1) +
                             (kFlashFrameBytes + 1);
    const double waitsMs = 2 * (timing.closeBeforeMs + timing.closeAfterMs) + timing.settleMs;
    return lineBytes * 10 / kBaud + waitsMs / 1000;
}

void BM_FlashFullImageAt9600(benchmark::State& state) {
    const FirmwareLoad load = loadFirmwareText(fullImageText(), "bench");
    const ProcessorImage& image = *load.images[kDataProcessor];
    const FlashTiming timing = FlashTiming::forPath(FlashPath::Com);
    const double minimumS = minimumSeconds(image, timing);

    for (auto _ : state) {
        vd::test::SimProcess sim(VELODAT_BIN_DIR "/velodat-sim",
                                 {"tav5-boot", "--baud", std::to_string(kBaud)});
        const std::string path = sim.path();
        ComFlashPort port(1, kBaud, vd::platform::PortTable([path](int) { return path; }));
        QuietView view;
        FlashSession session(port, view, FlashPath::Com, kBaud, timing);
        session.setImages(load.images);
        FlashRun run(session, port);
        const auto start = std::chrono::steady_clock::now();
        session.startUpdate(FlashRun::steadyMillis());
        const bool ok = run.run();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok)
            state.SkipWithError("the flash did not go through");
        state.SetIterationTime(seconds);
        state.counters["measured_s"] = seconds;
        state.counters["minimum_s"] = minimumS;
        state.counters["ratio"] = seconds / minimumS;
    }
    state.counters["pages"] = double(image.pages());
}
BENCHMARK(BM_FlashFullImageAt9600)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The same image through `velodat-cli flash`, timed from the process's start to its end (reading
// the file, the port, the session and its waits).
void BM_CliFlashFullImageAt9600(benchmark::State& state) {
    const std::string text = fullImageText();
    const FirmwareLoad load = loadFirmwareText(text, "bench");
    const double minimumS =
        minimumSeconds(*load.images[kDataProcessor], FlashTiming::forPath(FlashPath::Com));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velodat-bench-" + std::to_string(::getpid()) +
                                                  ".TiHex");
    std::ofstream(file) << text;

    for (auto _ : state) {
        vd::test::SimProcess sim(VELODAT_BIN_DIR "/velodat-sim",
                                 {"tav5-boot", "--baud", std::to_string(kBaud)});
        const auto start = std::chrono::steady_clock::now();
        const int status =
            vd::test::runProgram({VELODAT_BIN_DIR "/velodat-cli", "flash", file.string(), "--port",
                                  sim.path(), "--baud", std::to_string(kBaud)});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0)
            state.SkipWithError("velodat-cli flash failed");
        state.SetIterationTime(seconds);
        state.counters["measured_s"] = seconds;
        state.counters["minimum_s"] = minimumS;
        state.counters["ratio"] = seconds / minimumS;
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_CliFlashFullImageAt9600)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
