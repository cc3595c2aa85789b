// What the firmware update needs of its port channel: bytes out one at a time (with a pause
// after each while the device's monitor is slow), the count of bytes waiting, reading them, and
// pauses that end early when the run is to stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vd::device::tav4pro {

class UpdaterChannel {
public:
    virtual ~UpdaterChannel() = default;

    // Writes the bytes one by one; in slow mode each is followed by a 10 ms pause. Stops early,
    // with false, when a write fails or the run is to stop.
    virtual bool PutBuffer(std::span<const std::uint8_t> bytes) = 0;
    // True when at least wanted bytes wait; false after timeoutMs, when the line fails or the
    // run is to stop. available receives the count waiting.
    virtual bool WaitForData(std::size_t wanted, int timeoutMs, std::size_t& available) = 0;
    // Fills buf with zeros, then reads count waiting bytes into it; true when exactly count came.
    // A count larger than buf fails without reading.
    virtual bool Read(std::span<std::uint8_t> buf, std::size_t count) = 0;

    virtual void SetSlowMode(bool slow) = 0;
    // Sleeps for ms, or less when the run is to stop.
    virtual void Pause(int ms) = 0;
    // Whether the run was asked to stop.
    virtual bool Terminated() const = 0;
};

} // namespace vd::device::tav4pro
