// The device side of the TAV5 settings protocol, as a TAV5 in PC-connect mode answers: it keeps
// its records, answers pings and version requests, and takes a write only when the whole record
// arrived. The simulator serves it on a pseudo-terminal; tests drive it directly.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tav5setup/core/settings_file.h"

namespace vd::tav5 {

// What a simulated device does wrong.
struct DeviceFaults {
    int answerCode = 0;      // answer this code to the write of answerBlock (0 = none)
    int answerBlock = -1;    // 0 common, 1..5 profile
    bool lowBattery = false; // answer every write with the low-battery code
    bool silent = false;     // never answer anything
    bool noVersion = false;  // answer pings but not the version request
};

class DeviceModel {
public:
    using Millis = std::int64_t;
    // A write whose record stops arriving for this long is answered with the format error.
    static constexpr Millis kRecordGapMs = 200;

    using Faults = DeviceFaults;

    explicit DeviceModel(const SettingsRecords& records, Faults faults = {},
                         std::array<std::uint8_t, 3> version = {1, 2, 3})
        : records_(records), faults_(faults), version_(version) {}

    // Takes what the host sent; returns the answer bytes to send back (possibly none).
    std::vector<std::uint8_t> receive(std::span<const std::uint8_t> bytes, Millis now);
    // Answers a write whose record stopped arriving; returns the bytes to send.
    std::vector<std::uint8_t> poll(Millis now);

    const SettingsRecords& records() const { return records_; }
    // Writes taken so far.
    int writes() const { return writes_; }

private:
    void command(std::uint8_t cmd, std::vector<std::uint8_t>& out);
    void finishWrite(std::vector<std::uint8_t>& out);

    SettingsRecords records_;
    Faults faults_;
    std::array<std::uint8_t, 3> version_;
    int writeBlock_ = -1; // block of a write whose record is still arriving
    std::vector<std::uint8_t> record_;
    Millis lastByte_ = 0;
    int writes_ = 0;
};

} // namespace vd::tav5
