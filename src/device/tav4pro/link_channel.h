// The updater channel over a byte link (a tty or a simulated line), with the time taken from a
// clock so that tests can run the protocol on simulated time.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "device/link/byte_link.h"
#include "device/tav4pro/updater_channel.h"

namespace vd::device::tav4pro {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowUs() = 0;
    virtual void sleepUs(std::int64_t us) = 0;
};

// The steady clock of the machine.
class SteadyClock : public Clock {
public:
    std::int64_t nowUs() override;
    void sleepUs(std::int64_t us) override;
};

class LinkChannel : public UpdaterChannel {
public:
    // stop: set by another thread to end the run; every wait of the channel looks at it.
    LinkChannel(ByteLink& link, Clock& clock, const std::atomic<bool>& stop)
        : link_(link), clock_(clock), stop_(stop) {}

    bool PutBuffer(std::span<const std::uint8_t> bytes) override;
    bool WaitForData(std::size_t wanted, int timeoutMs, std::size_t& available) override;
    bool Read(std::span<std::uint8_t> buf, std::size_t count) override;
    void SetSlowMode(bool slow) override { slow_ = slow; }
    void Pause(int ms) override;
    bool Terminated() const override { return stop_.load(); }

    bool slowMode() const { return slow_; }
    // Whether the line went away (the device dropped it or the cable was pulled).
    bool lineGone() const { return gone_; }

private:
    // Moves what has arrived into the queue, waiting up to timeoutMs for the first byte.
    void collect(int timeoutMs);

    ByteLink& link_;
    Clock& clock_;
    const std::atomic<bool>& stop_;
    std::deque<std::uint8_t> queue_;
    bool slow_ = true;
    bool gone_ = false;
};

} // namespace vd::device::tav4pro
