/*
 * Drives the monitor from the host, turning each operation into a command, a pause and, where the
 * monitor answers, a checked reply. Commands with an answer first discard stale input, so that a
 * late reply is not taken for the new one. Writes and register loads have no answer, so their
 * success means only that the command was sent, and fixed pauses take the place of a confirmation.
 * address_ mirrors the monitor's own advancing address, which lets WriteData set it once per
 * segment and then stream words.
 */
#include "device/tav4pro/monitor_host.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "device/tav4pro/monitor_protocol.h"

namespace vd::device::tav4pro {
namespace {

// Waits of the monitor, in ms.
constexpr int kVersionDelay = 20;
constexpr int kCommandDelay = 10;
constexpr int kAnswerTimeout = 500;
constexpr int kEraseModeDelay = 10;
constexpr int kEraseDelay = 100;
constexpr int kWriteModeDelay = 10;
constexpr int kWordDelaySlow = 30;
constexpr int kWordDelayFast = 10;
constexpr int kAddressAttempts = 6;
// The progress line follows every this many bytes.
constexpr std::size_t kProgressStepSlow = 16;
constexpr std::size_t kProgressStepFast = 64;

// The span only borrows the string, which must outlive its use.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

bool MonitorHost::send(const std::string& text) {
    return ch_.PutBuffer(bytesOf(text));
}

void MonitorHost::discardInput() {
    std::array<std::uint8_t, 64> sink{};
    std::size_t waiting = 0;
    // Polls with a zero timeout and reads in pieces of at most 64 bytes until nothing waits.
    while (ch_.WaitForData(0, 0, waiting) && waiting > 0) {
        if (!ch_.Read(sink, std::min(waiting, sink.size())))
            return;
    }
}

bool MonitorHost::readAnswer(std::size_t wanted, int waitMs, std::span<std::uint8_t> buf,
                             std::size_t& got) {
    got = 0;
    // The pause is spent before the timeout starts, so a silent device costs waitMs plus 500 ms.
    ch_.Pause(waitMs);
    std::size_t waiting = 0;
    if (!ch_.WaitForData(wanted, kAnswerTimeout, waiting))
        return false;
    // All that waits, as far as the buffer holds it.
    got = std::min(waiting, buf.size());
    return ch_.Read(buf, got);
}

bool MonitorHost::GetVersion(std::string& text, std::size_t maxBytes) {
    text.clear();
    discardInput();
    if (!send(std::string(1, kCmdVersion)))
        return false;
    // The buffer is never smaller than the ten bytes waited for, even when maxBytes is.
    std::vector<std::uint8_t> buf(std::max(maxBytes, kVersionMinBytes));
    std::size_t got = 0;
    if (!readAnswer(kVersionMinBytes, kVersionDelay, buf, got))
        return false;
    text.assign(reinterpret_cast<const char*>(buf.data()), got);
    // Cuts the text at the first NUL, if it holds one; the loop below then strips line ends, so
    // "MON V1.03\r" becomes "MON V1.03".
    text.resize(std::strlen(text.c_str()));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return true;
}

bool MonitorHost::SetAddress(std::uint16_t address) {
    const std::string digits = hexWord(address);
    // A missing or wrong echo is tried again, but a failed send gives up at once. address_ changes
    // only after a matching echo.
    for (int attempt = 0; attempt < kAddressAttempts && !ch_.Terminated(); ++attempt) {
        discardInput();
        if (!send(kCmdSetAddress + digits))
            return false;
        std::array<std::uint8_t, kAddressAnswerBytes> answer{};
        std::size_t got = 0;
        if (!readAnswer(kAddressAnswerBytes, kCommandDelay, answer, got))
            continue;
        if (got >= digits.size() && std::memcmp(answer.data(), digits.data(), digits.size()) == 0) {
            address_ = address;
            return true;
        }
    }
    return false;
}

bool MonitorHost::ReadValue(std::uint16_t& value) {
    if (address_ < 0)
        return false;
    discardInput();
    if (!send(std::string(1, kCmdRead)))
        return false;
    std::array<std::uint8_t, kValueAnswerBytes> answer{};
    std::size_t got = 0;
    if (!readAnswer(kValueAnswerBytes, kCommandDelay, answer, got))
        return false;
    // Only the bytes received are parsed, and value is left untouched unless they form a valid
    // answer.
    const auto parsed = parseValueAnswer(std::span(answer).first(got));
    if (!parsed)
        return false;
    value = *parsed;
    address_ += 2;
    return true;
}

bool MonitorHost::SetValue(std::uint16_t value) {
    if (address_ < 0 || !send(commandWithWord(kCmdWrite, value)))
        return false;
    address_ += 2;
    return true;
}

bool MonitorHost::WriteWord(std::uint16_t address, std::uint16_t value) {
    return SetAddress(address) && SetValue(value);
}

bool MonitorHost::SetRegisterValue(int reg, std::uint16_t value) {
    if (reg < 0 || reg >= kRegisterCount || !SetAddress(std::uint16_t(reg)))
        return false;
    // The address now names a register, not a word of memory.
    address_ = -1;
    return send(commandWithWord(kCmdSetRegister, value));
}

bool MonitorHost::EraseSegment(std::uint32_t s) {
    if (s % kFlashSegmentSize != 0 || s > 0xFFFF)
        return false;
    std::uint16_t fctl1 = 0;
    // The read must succeed before erase mode is set. It also moves the address on by a word,
    // which is why WriteWord sets it anew.
    if (!SetAddress(kFctl1) || !ReadValue(fctl1) || !WriteWord(kFctl1, kFctl1Erase))
        return false;
    ch_.Pause(kEraseModeDelay);
    if (!WriteWord(std::uint16_t(s), kEraseStart))
        return false;
    // Nothing reports the end of an erase, so this wait has to outlast it before the next command
    // goes out.
    ch_.Pause(kEraseDelay);
    return !ch_.Terminated();
}

bool MonitorHost::WriteData(std::uint32_t address, std::span<const std::uint8_t> bytes,
                            const Progress& progress) {
    const std::size_t size = bytes.size();
    // An even address is needed because the monitor writes words, and the data must end within the
    // 64 KiB.
    if (size == 0 || address % 2 != 0 || address + size > 0x10000)
        return false;
    // Whole segments are erased, also the part before address. For 32 bytes at 0xFFE0 the erase
    // starts at 0xFE00, and everything there that is not rewritten stays 0xFF.
    const std::uint32_t s0 = address - address % kFlashSegmentSize;
    const std::size_t step = slow_ ? kProgressStepSlow : kProgressStepFast;
    progress(0, size);
    std::size_t done = 0;
    for (std::uint32_t seg = s0; done < size; seg += kFlashSegmentSize) {
        // EraseSegment selects erase mode, so write mode has to be selected again for every
        // segment.
        if (!EraseSegment(seg) || !WriteWord(kFctl1, kFctl1Write))
            return false;
        ch_.Pause(kWriteModeDelay);
        // Differs from seg only in the first segment, when the data starts inside it.
        const std::uint32_t first = std::max(address, seg);
        if (!SetAddress(std::uint16_t(first)))
            return false;
        for (std::uint32_t a = first; a < seg + kFlashSegmentSize && done < size; a += 2) {
            // An odd last byte is paired with the erased value, which leaves its neighbour as is.
            const std::uint16_t lo = bytes[done];
            const std::uint16_t hi = done + 1 < size ? bytes[done + 1] : 0xFF;
            if (!SetValue(std::uint16_t(lo | hi << 8)))
                return false;
            ch_.Pause(slow_ ? kWordDelaySlow : kWordDelayFast);
            if (ch_.Terminated())
                return false;
            // Capped for an odd size: five bytes count as 2, 4, 5.
            done = std::min(done + 2, size);
            // The last step is left to the call after the loops, so the total is reported once.
            if (done % step == 0 && done < size)
                progress(done, size);
        }
    }
    progress(size, size);
    return true;
}

} // namespace vd::device::tav4pro
