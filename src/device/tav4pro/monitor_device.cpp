/*
 * Plays the device end of the serial line without a clock of its own: the caller passes times in,
 * and each answer is stamped with the moment its sending starts. Every byte is checked for pace,
 * then booked on the line, then decoded; a complete command runs in execute, which reaches memory
 * through readWord and writeWord. The address set by one command is shared by the reads, writes
 * and register loads that follow. A load of register 0 changes the mode, and once a program runs
 * or the device has halted, bytes are still timed but no longer decoded.
 */
#include "device/tav4pro/monitor_device.h"

#include <algorithm>
#include <cstdio>

#include "device/tav4pro/monitor_protocol.h"

namespace vd::device::tav4pro {
namespace {

constexpr const char* kMonitorVersion = "MON V1.03\r";
constexpr const char* kBootloaderVersion = "REMOTE 1.0\r";
constexpr std::size_t kMaxEvents = 2000;

constexpr std::uint16_t kEraseBit = 0x0002;
constexpr std::uint16_t kWriteBit = 0x0040;
constexpr std::uint16_t kLockBit = 0x0010;
// The controller's registers read back with 0x96 in the high byte.
constexpr std::uint16_t kReadKey = 0x9600;

bool isHexDigit(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string hex(std::uint32_t v) {
    char t[16];
    std::snprintf(t, sizeof t, "0x%04X", unsigned(v));
    return t;
}

} // namespace

// The time of a byte is ten bit times in µs: 10,000,000 / 9600 gives 1041. The inner max prevents
// a division by zero, the outer one a byte that takes no time. The controller starts locked, so
// flash refuses writes until FCTL3 is written.
MonitorDevice::MonitorDevice(const DeviceOptions& options)
    : opt_(options), byteUs_(std::max<std::int64_t>(1, 10'000'000 / std::max(1, options.baud))),
      mem_(initialMemory()), fctl3_(kLockBit) {}

std::vector<std::uint8_t> MonitorDevice::initialMemory() {
    std::vector<std::uint8_t> mem(kMemoryBytes, 0);
    // An older program: every flash word holds its own address, inverted.
    for (std::uint32_t a = kFlashStart; a < kMemoryBytes; a += 2) {
        // The word at 0x8000 becomes 0x7FFF. No flash word comes out as 0xFFFF, so execute does
        // not take a jump into the older program for one into erased flash.
        const std::uint16_t w = std::uint16_t(~a);
        mem[a] = std::uint8_t(w);
        mem[a + 1] = std::uint8_t(w >> 8);
    }
    return mem;
}

void MonitorDevice::event(std::string text) {
    // Once the list is full new events are dropped, while the counters go on counting.
    if (events_.size() < kMaxEvents)
        events_.push_back(std::move(text));
}

std::vector<MonitorDevice::Answer> MonitorDevice::receive(std::span<const std::uint8_t> bytes,
                                                         std::int64_t sinceUs, std::int64_t nowUs) {
    std::vector<Answer> out;
    for (std::uint8_t b : bytes) {
        if (dropped_)
            break;
        // The pace check comes first because an erase started by this byte is timed from
        // earliestLastUs_, and because the byte is judged by the mode before its own command takes
        // effect.
        checkPace(b, sinceUs, nowUs);
        // Bytes read together queue on the line: three read at time 0 at 9600 baud end at 1041,
        // 2082 and 3123 µs.
        lineFreeUs_ = std::max(nowUs, lineFreeUs_) + byteUs_;
        byteArrived(b, out);
    }
    return out;
}

// Each byte came somewhere in (sinceUs, nowUs]. Placing every byte as early as the gap allows
// keeps the most room for the next one; a byte that cannot be placed surely came too soon. An
// erase is timed from the earliest its command can have come, so a byte read late is not blamed.
void MonitorDevice::checkPace(std::uint8_t b, std::int64_t sinceUs, std::int64_t nowUs) {
    if (nowUs < busyUntilUs_) {
        ++early_;
        event("early byte during erase: " + hex(b));
    }
    std::int64_t earliest = sinceUs;
    if (mode_ == Mode::Monitor && earliestLastUs_ >= 0) {
        // 9000 µs with the default tolerance. If the last byte came at 5000 at the earliest and
        // sinceUs is 6000, this one is placed at 14000: in order when nowUs is 20000, early when
        // it is 13000.
        const std::int64_t gap = kSlowGapUs - opt_.gapToleranceUs;
        earliest = std::max(sinceUs, earliestLastUs_ + gap);
        if (earliest > nowUs) {
            ++early_;
            event("early byte " + hex(b) + ": less than " + std::to_string(gap) +
                  " us after the one before");
            earliest = sinceUs;
        }
    }
    earliestLastUs_ = earliest;
}

void MonitorDevice::byteArrived(std::uint8_t b, std::vector<Answer>& out) {
    if (mode_ == Mode::Program || mode_ == Mode::Halted)
        return;

    if (command_ == 0) {
        // These two carry no digits and run on their letter alone; the other three wait for four
        // digits. Any other byte between commands is ignored without an event.
        if (b == kCmdVersion || b == kCmdRead) {
            execute(char(b), 0, out);
        } else if (b == kCmdSetAddress || b == kCmdWrite || b == kCmdSetRegister) {
            command_ = char(b);
            digits_.clear();
        }
        return;
    }
    if (!isHexDigit(b)) {
        // The offending byte is used up too, even if it is a command letter: "b12v" runs nothing.
        event(std::string("bad command '") + command_ + digits_ + "'");
        command_ = 0;
        return;
    }
    digits_.push_back(char(b));
    if (digits_.size() == 4) {
        const char c = command_;
        command_ = 0;
        // Four characters that passed isHexDigit always parse and fit 16 bits, so stoul cannot
        // throw here.
        execute(c, std::uint16_t(std::stoul(digits_, nullptr, 16)), out);
    }
}

void MonitorDevice::answer(std::string text, std::vector<Answer>& out) {
    // execute has already counted this command, so faultAfter = 3 lets three commands pass and
    // strikes the fourth. Commands without an answer count as well.
    const bool struck = opt_.fault != DeviceFault::None && commands_ > opt_.faultAfter;
    if (struck && opt_.fault == DeviceFault::Silence)
        return;
    // The CR is kept, so the answer still ends where the host expects it; a '0' turns into '4'.
    if (struck && opt_.fault == DeviceFault::Wrong)
        for (char& c : text)
            c = c == '\r' ? c : char(c ^ 0x04);
    if (struck && opt_.fault == DeviceFault::Garbage)
        text = "\x1b[2J\xC3\x28\xFF\x07\bMO\nN\r";
    Answer a;
    a.bytes.assign(text.begin(), text.end());
    a.atUs = lineFreeUs_;
    out.push_back(std::move(a));
}

void MonitorDevice::execute(char command, std::uint16_t value, std::vector<Answer>& out) {
    ++commands_;
    if (opt_.fault == DeviceFault::Drop && commands_ > opt_.faultAfter) {
        dropped_ = true;
        event("line dropped");
        Answer a;
        a.hangUp = true;
        a.atUs = lineFreeUs_;
        out.push_back(std::move(a));
        return;
    }
    switch (command) {
    case kCmdVersion:
        if (mode_ == Mode::Monitor) {
            answer(kMonitorVersion, out);
        } else if (++versionAttempts_ >= opt_.remoteOnAttempt) {
            // Only the bootloader gets here, as byteArrived stops decoding in the two later modes.
            answer(kBootloaderVersion, out);
        }
        break;
    case kCmdRead:
        answer(hexWord(readWord(address_)) + kAnswerEnd, out);
        // The 16-bit address wraps from 0xFFFE to 0.
        address_ = std::uint16_t(address_ + 2);
        break;
    case kCmdSetAddress:
        address_ = value;
        answer(hexWord(value) + kAnswerEnd, out);
        break;
    case kCmdWrite:
        writeWord(address_, value);
        address_ = std::uint16_t(address_ + 2);
        break;
    case kCmdSetRegister:
        // The address doubles as the register number and, unlike after a read or write, does not
        // advance.
        if (address_ >= registers_.size()) {
            event("set register " + hex(address_) + ": no such register");
            break;
        }
        registers_[address_] = value;
        if (address_ != kProgramCounter)
            break;
        // Entering the bootloader needs both its start address and a word there that is not
        // erased; otherwise the same jump halts the device.
        if (value == kBootloaderStart && readWord(kBootloaderStart) != 0xFFFF) {
            mode_ = Mode::Bootloader;
            event("bootloader started");
        } else if (readWord(value) == 0xFFFF) {
            mode_ = Mode::Halted;
            event("jump to erased flash at " + hex(value));
        } else {
            mode_ = Mode::Program;
            event("program started at " + hex(value));
        }
        break;
    default:
        break;
    }
}

std::uint16_t MonitorDevice::readWord(std::uint16_t address) const {
    switch (address) {
    case kFctl1:
        return kReadKey | (fctl1_ & 0xFF);
    case kFctl2:
        return kReadKey | (fctl2_ & 0xFF);
    case kFctl3:
        return kReadKey | (fctl3_ & 0xFF);
    default:
        break;
    }
    // Words lie at even addresses, so an odd address reads the word that contains it.
    const std::uint32_t a = address & ~1u;
    return std::uint16_t(mem_[a] | mem_[a + 1] << 8);
}

void MonitorDevice::writeWord(std::uint16_t address, std::uint16_t value) {
    if (address == kFctl1 || address == kFctl2 || address == kFctl3) {
        // The key is checked before anything is stored; only the low byte is kept, and readWord
        // puts its own high byte in front.
        if ((value & kFlashKeyMask) != kFlashKey) {
            ++refused_;
            event("flash controller key violation at " + hex(address));
            return;
        }
        std::uint16_t& reg = address == kFctl1 ? fctl1_ : address == kFctl2 ? fctl2_ : fctl3_;
        reg = value & 0xFF;
        return;
    }
    const std::uint32_t a = address & ~1u;
    if (a < kFlashStart) {
        mem_[a] = std::uint8_t(value);
        mem_[a + 1] = std::uint8_t(value >> 8);
        return;
    }
    if (fctl3_ & kLockBit) {
        ++refused_;
        event("write to locked flash at " + hex(a));
        return;
    }
    // Erase is tested before write mode, and the value written does not matter. A write to 0xFE40
    // clears 0xFE00 to 0xFFFF.
    if (fctl1_ & kEraseBit) {
        const std::uint32_t seg = a - a % kFlashSegmentSize;
        std::fill(mem_.begin() + seg, mem_.begin() + seg + kFlashSegmentSize, std::uint8_t(0xFF));
        // Erase mode ends with the erase, so the next segment needs the mode set again.
        fctl1_ &= ~kEraseBit;
        busyUntilUs_ = earliestLastUs_ + byteUs_ + kEraseUs;
        ++erases_;
        event("erase " + hex(seg));
        return;
    }
    if (fctl1_ & kWriteBit) {
        const std::uint16_t old = readWord(std::uint16_t(a));
        if ((old & value) != value)
            event("programmed over unerased word at " + hex(a));
        // Programming can only clear bits: 0x0F0F over 0x00FF leaves 0x000F. That is logged but
        // not refused.
        const std::uint16_t now = old & value;
        mem_[a] = std::uint8_t(now);
        mem_[a + 1] = std::uint8_t(now >> 8);
        return;
    }
    ++refused_;
    event("write to flash at " + hex(a) + " without erase or write mode");
}

} // namespace vd::device::tav4pro
