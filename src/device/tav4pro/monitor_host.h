// The host side of the TAV4Pro monitor (monitor_protocol.h): each operation sends its command
// over the updater channel, waits as the monitor needs and checks the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "device/tav4pro/updater_channel.h"

namespace vd::device::tav4pro {

class MonitorHost {
public:
    // Called with the bytes written so far and the total.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    explicit MonitorHost(UpdaterChannel& channel) : ch_(channel) {}

    // Sends "v" and reads the answer, at most maxBytes of it; false when fewer than 10 bytes come.
    bool GetVersion(std::string& text, std::size_t maxBytes);
    // Up to six attempts; true when the monitor echoes the address.
    bool SetAddress(std::uint16_t address);
    // Reads the word at the address set; the address advances.
    bool ReadValue(std::uint16_t& value);
    // Writes the word at the address set; the address advances.
    bool SetValue(std::uint16_t value);
    // Loads processor register r (0 to 11); register 0 is the program counter.
    bool SetRegisterValue(int reg, std::uint16_t value);
    // Erases the 512-byte flash segment at s (a multiple of 512).
    bool EraseSegment(std::uint32_t s);
    // Erases and programs the flash segments that bytes cover from address on.
    bool WriteData(std::uint32_t address, std::span<const std::uint8_t> bytes,
                   const Progress& progress);
    // SetAddress and SetValue.
    bool WriteWord(std::uint16_t address, std::uint16_t value);

    // Leaving slow mode drops the pause after each byte and shortens the wait after each word.
    void setSlowMode(bool slow) {
        slow_ = slow;
        ch_.SetSlowMode(slow);
    }
    // The monitor's address as the host knows it; -1 until an address was set.
    std::int32_t addressCounter() const { return address_; }

private:
    bool send(const std::string& text);
    // An answer is only what came after its command: drops bytes still waiting from before.
    void discardInput();
    bool readAnswer(std::size_t wanted, int waitMs, std::span<std::uint8_t> buf, std::size_t& got);

    UpdaterChannel& ch_;
    std::int32_t address_ = -1;
    bool slow_ = true;
};

} // namespace vd::device::tav4pro
