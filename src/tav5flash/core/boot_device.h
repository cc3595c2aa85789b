// Device side of the TAV5 bootloader protocol (bootloader.h), as the simulator plays it: every
// frame's length and checksum are checked, the pages of an init buffer are collected and a flash
// command whose image checksum matches keeps them as that processor's flashed image.
//
// A frame whose bytes stop arriving for kGapMs is cut off and answered with error_format, so a
// host that lost bytes is not left waiting for the rest of a frame that never comes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vd::tav5flash {

class BootDevice {
public:
    using Millis = std::int64_t;
    static constexpr Millis kGapMs = 100;

    struct Reply {
        std::uint8_t ack = 0;
        std::uint8_t command = 0; // the command answered (0 for a cut-off or unknown frame)
        int page = -1;            // index in the buffer of a write-buffer command, else -1
    };
    struct Flashed {
        std::uint16_t start = 0;
        std::vector<std::uint8_t> bytes;
    };

    // Page faults, by the page's index in the buffer: the page is refused with error_chksum
    // `failTimes` times in a row (as if it had arrived damaged), or with error_lobatt.
    struct Faults {
        int failPage = -1;
        int failTimes = 0;
        int lowBatteryPage = -1;
    };
    void setFaults(const Faults& faults) { faults_ = faults; }

    // The answers to the frames that the bytes, arrived at `now`, complete.
    std::vector<Reply> receive(std::span<const std::uint8_t> bytes, Millis now);
    // Cuts off a frame whose bytes stopped arriving; its answer, if any.
    std::optional<Reply> poll(Millis now);
    // When poll() has something to do next; nothing while no frame is open.
    std::optional<Millis> deadline() const;

    const std::optional<Flashed>& flashed(int target) const {
        return flashed_[std::size_t(target & 1)];
    }

private:
    Reply answer(std::span<const std::uint8_t> frame);
    Reply initBuffer(std::span<const std::uint8_t> frame);
    Reply writeBuffer(std::span<const std::uint8_t> frame);
    Reply flash(std::span<const std::uint8_t> frame);

    Faults faults_;
    std::vector<std::uint8_t> pending_;
    Millis lastByte_ = 0;
    bool bufferOpen_ = false;
    int target_ = 0;
    std::uint16_t start_ = 0;
    std::size_t length_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::array<std::optional<Flashed>, 2> flashed_;
};

} // namespace vd::tav5flash
