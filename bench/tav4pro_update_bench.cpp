// TAV4Pro firmware update: a run over velodat-sim tav4pro at the line's 9600 baud, against the
// protocol's own minimum time.
//
// The minimum counts every byte that crosses the line (commands and answers) at ten bit times
// each, plus every wait the protocol prescribes: 10 ms after each byte while the monitor is slow,
// the waits after commands, erases and words, and the bootloader's start. The device is taken to
// answer at once. The host's pause after a byte runs while that byte is on the line, so a run can
// beat this sum; "waits_s" is the prescribed waits alone. A full-size update (CODE1 32767, CODEn 1024, CODEh 32 bytes) takes minutes at
// this pace, so the run measures a smaller firmware of the same shape (every phase present,
// several flash segments) and "full_estimate_s" scales the full update's minimum by the ratio
// measured.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "device/port/port_channel.h"
#include "device/port/updater_port.h"
#include "device/tav4pro/monitor_device.h"
#include "device/tav4pro/monitor_protocol.h"
#include "device/tav4pro/update_run.h"
#include "support/sim_process.h"
#include "tav4pro/firmware_file.h"

namespace {

using namespace vd;
using namespace vd::device::tav4pro;

constexpr double kByteSeconds = 10.0 / device::kUpdaterBaud;

// Adds up what the run puts on the line and the waits it asks for.
class MinimumCounter : public UpdaterChannel {
public:
    explicit MinimumCounter(UpdaterChannel& inner) : inner_(inner) {}
    bool PutBuffer(std::span<const std::uint8_t> bytes) override {
        lineBytes += bytes.size();
        if (slow_)
            waitMs += double(device::kSlowModePauseMs) * double(bytes.size());
        return inner_.PutBuffer(bytes);
    }
    bool WaitForData(std::size_t wanted, int timeoutMs, std::size_t& available) override {
        return inner_.WaitForData(wanted, timeoutMs, available);
    }
    bool Read(std::span<std::uint8_t> buf, std::size_t count) override {
        const bool ok = inner_.Read(buf, count);
        if (ok)
            lineBytes += count;
        return ok;
    }
    void SetSlowMode(bool slow) override {
        slow_ = slow;
        inner_.SetSlowMode(slow);
    }
    void Pause(int ms) override {
        waitMs += ms;
        inner_.Pause(ms);
    }
    bool Terminated() const override { return inner_.Terminated(); }

    double minimumSeconds() const { return double(lineBytes) * kByteSeconds + waitMs / 1000.0; }

    std::size_t lineBytes = 0;
    double waitMs = 0;

private:
    UpdaterChannel& inner_;
    bool slow_ = true;
};

// The simulated device answering at once, without a line: counts the protocol's minimum for any
// firmware size without taking that time.
class InstantDevice : public UpdaterChannel {
public:
    InstantDevice() : dev_(DeviceOptions{}) {}
    bool PutBuffer(std::span<const std::uint8_t> bytes) override {
        for (std::uint8_t b : bytes) {
            clockUs_ += 10000;
            for (const auto& a : dev_.receive(std::span(&b, 1), clockUs_))
                answer_.insert(answer_.end(), a.bytes.begin(), a.bytes.end());
        }
        return true;
    }
    bool WaitForData(std::size_t wanted, int, std::size_t& available) override {
        available = answer_.size();
        return available >= wanted;
    }
    bool Read(std::span<std::uint8_t> buf, std::size_t count) override {
        std::fill(buf.begin(), buf.end(), std::uint8_t(0));
        if (count > buf.size() || count > answer_.size())
            return false;
        std::copy_n(answer_.begin(), count, buf.begin());
        answer_.erase(answer_.begin(), answer_.begin() + std::ptrdiff_t(count));
        return true;
    }
    void SetSlowMode(bool) override {}
    void Pause(int ms) override { clockUs_ += std::int64_t(ms) * 1000; }
    bool Terminated() const override { return false; }

private:
    MonitorDevice dev_;
    std::deque<std::uint8_t> answer_;
    std::int64_t clockUs_ = 0;
};

struct NoLog : UpdateLog {
    void add(const std::string&) override {}
    void replaceLast(const std::string&) override {}
};

FirmwareImage firmware(std::size_t code1, std::size_t codeN, std::size_t codeH) {
    std::istringstream in(test::firmwareText(test::pattern(code1, 1), test::pattern(codeN, 2),
                                             test::pattern(codeH, 3)));
    return readFirmwareText(in).image;
}

double minimumOf(const FirmwareImage& fw) {
    InstantDevice device;
    MinimumCounter counter(device);
    NoLog log;
    transferFirmware(counter, fw, log);
    return counter.minimumSeconds();
}

void BM_Tav4ProUpdateAt9600(benchmark::State& state) {
    const FirmwareImage fw = firmware(std::size_t(state.range(0)), std::size_t(state.range(1)), 32);
    double measured = 0, minimum = 0, waits = 0;
    for (auto _ : state) {
        test::SimProcess sim(std::string(VELODAT_BIN_DIR) + "/velodat-sim",
                             {"tav4pro", "--baud", std::to_string(device::kUpdaterBaud)});
        std::atomic<bool> stop{false};
        device::PortChannel port(
            {platform::PortTable([&sim](int) { return sim.path(); }), {}, {}, {}});
        if (!port.OpenCom("COM1:", device::kUpdaterBaud)) {
            state.SkipWithError("cannot open the simulator's terminal");
            return;
        }
        device::UpdaterPort channel(port, stop);
        MinimumCounter counter(channel);
        NoLog log;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = transferFirmware(counter, fw, log).ok;
        measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        port.Close();
        if (!ok) {
            state.SkipWithError("the update failed");
            return;
        }
        minimum = counter.minimumSeconds();
        waits = counter.waitMs / 1000.0;
        state.SetIterationTime(measured);
    }
    const double ratio = measured / minimum;
    state.counters["measured_s"] = measured;
    state.counters["minimum_s"] = minimum;
    state.counters["ratio"] = ratio;
    state.counters["waits_s"] = waits;
    const double fullMinimum = minimumOf(firmware(32767, 1024, 32));
    state.counters["full_minimum_s"] = fullMinimum;
    state.counters["full_estimate_s"] = fullMinimum * ratio;
}

} // namespace

// CODE1 bytes, CODEn bytes (CODEh: 32 bytes).
BENCHMARK(BM_Tav4ProUpdateAt9600)
    ->Args({2048, 128})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
