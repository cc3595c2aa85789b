// Device memory: a download of a whole TAV5 memory (65,536 bytes) from velodat-sim at 115200
// baud, against the line's own rate; and scanning and decoding every tour of a full image.
//
// The line's rate counts every byte the device sends (frames, block numbers and checksums with the
// image) at ten bit times each. "line_share" is that ideal time over the time the download took:
// 1.0 would be a line never idle.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "device/core/raw_file.h"
#include "device/core/records.h"
#include "device/core/tour_decode.h"
#include "device/core/tour_from_image.h"
#include "device/core/tour_scan.h"
#include "device/link/block_download.h"
#include "device/link/block_protocol.h"
#include "devwin/demo_image.h"
#include "platform/serial/tty_link.h"
#include "support/run_program.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;
using namespace vd;

constexpr int kBaud = 115200;

// Counts the bytes that cross the line, each way.
class CountingLink : public ByteLink {
public:
    explicit CountingLink(ByteLink& line) : line_(line) {}
    LinkRead read(std::span<std::uint8_t> buf, int timeoutMs) override {
        const LinkRead r = line_.read(buf, timeoutMs);
        received += r.count;
        return r;
    }
    bool write(std::span<const std::uint8_t> data) override {
        sent += data.size();
        return line_.write(data);
    }
    std::size_t received = 0, sent = 0;

private:
    ByteLink& line_;
};

fs::path demoFile(bool full) {
    const fs::path p = fs::temp_directory_path() / ("velodat-bench-" + std::to_string(::getpid()) +
                                                    (full ? "-full" : "") + ".dat");
    device::MemoryImage image;
    image.bytes = device::test::demoTav5Image(full);
    image.kind = {3, 0};
    device::saveRawFile(p.string(), image);
    return p;
}

void BM_DownloadTav5At115200(benchmark::State& state) {
    const fs::path file = demoFile(true);
    std::size_t received = 0, sent = 0;
    double seconds = 0;
    for (auto _ : state) {
        test::SimProcess sim(VELODAT_BIN_DIR "/velodat-sim", "tav5", file.string(), kBaud);
        platform::TtyLink tty;
        if (tty.open(sim.path(), kBaud) != platform::PortStatus::Ok) {
            state.SkipWithError("cannot open the simulator's terminal");
            break;
        }
        CountingLink link(tty);
        device::BlockHost host(device::kFamilyTav5Line, kBaud);
        device::BlockDownload download(host, link);
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = download.run();
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok || host.image().size() != device::kImageBytesTav5) {
            state.SkipWithError("download failed");
            break;
        }
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        received += link.received;
        sent += link.sent;
    }
    fs::remove(file);
    const double runs = double(state.iterations());
    if (runs == 0 || seconds == 0)
        return;
    // The device's answers fill the line; the requests go the other way, which the simulator's
    // terminal does not pace, so they are reported but not counted into the line's time.
    const double lineSeconds = double(received) * 10 / kBaud;
    state.counters["answer_bytes"] = double(received) / runs;
    state.counters["request_bytes"] = double(sent) / runs;
    state.counters["line_s"] = lineSeconds / runs;
    state.counters["line_share"] = lineSeconds / seconds;
    state.SetBytesProcessed(std::int64_t(runs) * std::int64_t(device::kImageBytesTav5));
}
BENCHMARK(BM_DownloadTav5At115200)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// The same download through `velodat-cli download`, timed from the process's start to its end
// (settings, port, download, writing the raw-data file and listing the tours).
void BM_CliDownloadTav5At115200(benchmark::State& state) {
    const fs::path file = demoFile(true);
    const fs::path out = fs::temp_directory_path() / ("velodat-bench-cli-" +
                                                      std::to_string(::getpid()) + ".dat");
    std::size_t received = 0;
    double seconds = 0;
    for (auto _ : state) {
        {
            // The bytes the device sends for this image, counted once through the core.
            test::SimProcess sim(VELODAT_BIN_DIR "/velodat-sim", "tav5", file.string(), kBaud);
            platform::TtyLink tty;
            tty.open(sim.path(), kBaud);
            CountingLink link(tty);
            device::BlockHost host(device::kFamilyTav5Line, kBaud);
            device::BlockDownload(host, link).run();
            received += link.received;
        }
        test::SimProcess sim(VELODAT_BIN_DIR "/velodat-sim", "tav5", file.string(), kBaud);
        const auto t0 = std::chrono::steady_clock::now();
        const int status = test::runProgram({VELODAT_BIN_DIR "/velodat-cli", "download", "--port",
                                             sim.path(), "--baud", std::to_string(kBaud),
                                             "--device", "tav5", "-o", out.string()});
        const auto t1 = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("velodat-cli download failed");
            break;
        }
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        seconds += s;
    }
    fs::remove(file);
    fs::remove(out);
    const double runs = double(state.iterations());
    if (runs == 0 || seconds == 0)
        return;
    const double lineSeconds = double(received) * 10 / kBaud;
    state.counters["line_s"] = lineSeconds / runs;
    state.counters["time_over_line"] = seconds / lineSeconds;
}
BENCHMARK(BM_CliDownloadTav5At115200)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// Scan and every tour built as a tour window builds it: records, rider, derived values.
void BM_ScanAndDecodeFullImage(benchmark::State& state) {
    const std::vector<std::uint8_t> image = device::test::demoTav5Image(true);
    const device::DeviceKind kind{3, 0};
    const device::DeviceDate header{2008, 12, 31};
    const tour::UserSettings user;
    const tour::TUnits units;
    std::size_t tours = 0;
    for (auto _ : state) {
        const auto entries = device::scanTours(image, kind, header);
        for (const device::TourEntry& e : entries) {
            tour::TTourData t;
            device::TourOrigin origin;
            origin.refDate = header;
            origin.tourNumber = e.number;
            device::buildTourFromImage(image, e.firstWord, origin, user, units, t);
            benchmark::DoNotOptimize(t.Slots[0].Samples.size());
        }
        tours = entries.size();
    }
    state.counters["tours"] = double(tours);
}
BENCHMARK(BM_ScanAndDecodeFullImage)->Unit(benchmark::kMillisecond);

// The tour list and the records of every tour, without the derived values a tour window adds.
void BM_ScanAndDecodeRecordsOnly(benchmark::State& state) {
    const std::vector<std::uint8_t> image = device::test::demoTav5Image(true);
    const device::DeviceKind kind{3, 0};
    const device::RecordRing ring(image, kind);
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const device::TourEntry& e : device::scanTours(image, kind, {2008, 12, 31})) {
            tour::TTourData t;
            device::decodeTour(ring, kind, e.firstWord, t);
            samples += t.Slots[0].Samples.size();
        }
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = double(samples);
}
BENCHMARK(BM_ScanAndDecodeRecordsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
