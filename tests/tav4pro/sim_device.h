// velodat-sim tav4pro for the update tests: the simulated device on a pseudo-terminal, its
// memory and report read back once the host has left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/tav4pro/firmware_text.h"
#include "device/tav4pro/monitor_device.h"
#include "device/tav4pro/monitor_protocol.h"
#include "support/sim_process.h"

namespace vd::test {

class SimDevice {
public:
    // extra: more options of the mode ("--fault", "drop", ...).
    SimDevice(const std::filesystem::path& dir, std::vector<std::string> extra = {})
        : dump_(dir / "memory.bin"), report_(dir / "report.txt") {
        // On a busy test machine the terminal hands bytes on a few ms late now and then, which
        // shortens the gap the simulator sees; a host without the pause sends its bytes well
        // under 3 ms apart, which this still catches.
        std::vector<std::string> args = {"tav4pro", "--baud", "9600", "--gap-tolerance-ms", "7",
                                         "--dump", dump_.string(), "--report", report_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        sim_ = std::make_unique<SimProcess>(std::string(VELODAT_BIN_DIR) + "/velodat-sim", args);
    }

    const std::string& path() const { return sim_->path(); }
    // Kills the simulator, as a pulled cable ends the device.
    void kill() { sim_->kill(); }
    // Waits for the simulator to end after the host closed the line; its exit status.
    int finish() { return sim_->exitStatus(); }

    std::vector<std::uint8_t> memory() const {
        std::ifstream in(dump_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string report() const {
        std::ifstream in(report_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path dump_, report_;
    std::unique_ptr<SimProcess> sim_;
};

// The device's memory after a complete update with the image: the segments written cover
// erased 512-byte segments, everything else keeps the older program.
inline std::vector<std::uint8_t> memoryAfterUpdate(const device::tav4pro::FirmwareImage& image) {
    using namespace device::tav4pro;
    std::vector<std::uint8_t> mem = MonitorDevice::initialMemory();
    for (int i = 0; i < kSegmentCount; ++i) {
        const std::uint32_t start = kSegments[std::size_t(i)].address;
        const std::uint32_t end = start + std::uint32_t(image.segments[std::size_t(i)].size());
        for (std::uint32_t s = start - start % kFlashSegmentSize; s < end; s += kFlashSegmentSize)
            std::fill(mem.begin() + s, mem.begin() + s + kFlashSegmentSize, std::uint8_t(0xFF));
    }
    mem[kConfigWord] = std::uint8_t(kConfigValue);
    mem[kConfigWord + 1] = std::uint8_t(kConfigValue >> 8);
    for (int i = 0; i < kSegmentCount; ++i) {
        const auto& bytes = image.segments[std::size_t(i)];
        std::copy(bytes.begin(), bytes.end(), mem.begin() + kSegments[std::size_t(i)].address);
    }
    return mem;
}

} // namespace vd::test
