// The device side of the TAV4Pro monitor (monitor_protocol.h), for the simulator and tests: a
// 64 KiB memory of words, twelve processor registers, the flash controller, the monitor and the
// bootloader that the update loads.
//
// The flash (0x8000 to 0xFFFF) changes only through the controller: with the controller unlocked
// (FCTL3) and the erase bit set (FCTL1), a write into a 512-byte segment erases it to 0xFF; with
// the write bit set, a write programs the word (bits only go from 1 to 0). Any other write to
// flash is refused. The line is modelled at its baud rate: a byte takes ten bit times, and
// answers start once the command's last byte has arrived. While the monitor runs, each byte must
// come at least 10 ms after the one before; one that surely came sooner is counted as early, as
// is a byte that comes while a segment is being erased.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/tav4pro/monitor_protocol.h"

namespace vd::device::tav4pro {

enum class DeviceFault {
    None,
    Silence, // stops answering
    Wrong,   // answers with the wrong characters
    Garbage, // answers with control characters and bytes that are no UTF-8, as a confused device
    Drop,    // drops the line
};

struct DeviceOptions {
    int baud = 9600;
    DeviceFault fault = DeviceFault::None;
    int faultAfter = 0;       // commands served before the fault strikes
    int remoteOnAttempt = 1;  // the bootloader stays silent to the version commands before this one
    int gapToleranceUs = 1000; // how much sooner than the slow-mode gap a byte may come
};

class MonitorDevice {
public:
    enum class Mode {
        Monitor,    // the resident monitor; slow
        Bootloader, // the loaded bootloader; same commands, no per-byte pause needed
        Program,    // the main program runs; the line is silent
        Halted,     // a jump to erased flash
    };

    struct Answer {
        std::vector<std::uint8_t> bytes;
        std::int64_t atUs = 0; // when sending starts
        bool hangUp = false;   // the device drops the line instead
    };

    static constexpr std::uint32_t kMemoryBytes = 0x10000;
    static constexpr std::uint32_t kFlashStart = 0x8000;
    static constexpr std::int64_t kSlowGapUs = 10000;
    static constexpr std::int64_t kEraseUs = 20000;

    explicit MonitorDevice(const DeviceOptions& options);

    // The bytes the host sent, read at nowUs (µs on any steady clock) and known to have come
    // after sinceUs (when the reader last looked); what the device answers. A byte counts as
    // early only when no arrival times within those bounds keep the monitor's gap, so a reader
    // that is woken late never blames the host.
    std::vector<Answer> receive(std::span<const std::uint8_t> bytes, std::int64_t sinceUs,
                                std::int64_t nowUs);
    std::vector<Answer> receive(std::span<const std::uint8_t> bytes, std::int64_t nowUs) {
        return receive(bytes, nowUs, nowUs);
    }

    // The memory before any update: flash holds an older program, RAM and registers are zero.
    static std::vector<std::uint8_t> initialMemory();
    // The memory as bytes, words little-endian.
    const std::vector<std::uint8_t>& memory() const { return mem_; }
    Mode mode() const { return mode_; }
    int earlyBytes() const { return early_; }
    int refusedWrites() const { return refused_; }
    int commands() const { return commands_; }
    int erases() const { return erases_; }
    // What happened, one line per event (erases, refused writes, early bytes, mode changes).
    const std::vector<std::string>& events() const { return events_; }

private:
    void checkPace(std::uint8_t b, std::int64_t sinceUs, std::int64_t nowUs);
    void byteArrived(std::uint8_t b, std::vector<Answer>& out);
    void execute(char command, std::uint16_t value, std::vector<Answer>& out);
    void answer(std::string text, std::vector<Answer>& out);
    std::uint16_t readWord(std::uint16_t address) const;
    void writeWord(std::uint16_t address, std::uint16_t value);
    void event(std::string text);

    DeviceOptions opt_;
    std::int64_t byteUs_;
    std::vector<std::uint8_t> mem_;
    std::array<std::uint16_t, kRegisterCount> registers_{};
    std::uint16_t fctl1_ = 0;
    std::uint16_t fctl2_ = 0;
    std::uint16_t fctl3_;
    std::uint16_t address_ = 0;
    Mode mode_ = Mode::Monitor;

    // Command being received: its letter and the hex digits so far.
    char command_ = 0;
    std::string digits_;

    std::int64_t lineFreeUs_ = 0;
    std::int64_t earliestLastUs_ = -1; // the earliest the byte before can have come
    std::int64_t busyUntilUs_ = 0;
    int versionAttempts_ = 0;
    int commands_ = 0;
    int early_ = 0;
    int refused_ = 0;
    int erases_ = 0;
    bool dropped_ = false;
    std::vector<std::string> events_;
};

} // namespace vd::device::tav4pro
