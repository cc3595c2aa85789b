// The firmware update's channel (device/tav4pro/updater_channel.h) on the port channel, with the
// stop request of the run that uses it.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "device/port/port_channel.h"
#include "device/tav4pro/updater_channel.h"

namespace vd::device {

// Passes the update protocol's transfers straight to a PortChannel and adds a pause that a stop
// request can cut short. Pause and Terminated read the shared stop flag, while the forwarded
// writes and waits end early on the port's own stopRequested callback. Port and flag are held by
// reference, so both must outlive this object.
class UpdaterPort : public tav4pro::UpdaterChannel {
public:
    UpdaterPort(PortChannel& port, const std::atomic<bool>& stop) : port_(port), stop_(stop) {}

    bool PutBuffer(std::span<const std::uint8_t> bytes) override { return port_.PutBuffer(bytes); }
    bool WaitForData(std::size_t wanted, int timeoutMs, std::size_t& available) override {
        return port_.WaitForData(wanted, timeoutMs, available);
    }
    bool Read(std::span<std::uint8_t> buf, std::size_t count) override {
        return port_.Read(buf.data(), buf.size(), count);
    }
    void SetSlowMode(bool slow) override { port_.SetSlowMode(slow); }
    void Pause(int ms) override {
        using namespace std::chrono;
        const auto end = steady_clock::now() + milliseconds(ms);
        // Sleeps at most 2 ms between looks at the flag; a 5 ms pause takes about 2, 2 and 1.
        for (auto now = steady_clock::now(); now < end && !Terminated(); now = steady_clock::now())
            std::this_thread::sleep_for(std::min<steady_clock::duration>(end - now, milliseconds(2)));
    }
    bool Terminated() const override { return stop_.load(); }

private:
    PortChannel& port_;
    const std::atomic<bool>& stop_;
};

} // namespace vd::device
