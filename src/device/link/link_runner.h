// Runs a host protocol state machine over a ByteLink: the one loop that moves bytes between a
// protocol and the line, used by the library windows (a step at a time from their event loop)
// and by tests.
//
// A Machine has start(now), receive(bytes, now), poll(now), lineClosed(), takeOutput(),
// deadline(), running() and state() with State::Idle and State::Done, all times in milliseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "common/byte_link.h"

namespace vd::device {

// The steady clock in milliseconds.
inline std::int64_t steadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

template <class Machine> class LinkRunner {
public:
    using Clock = std::function<std::int64_t()>;

    LinkRunner(Machine& machine, ByteLink& link, Clock clock = steadyMillis)
        : machine_(machine), link_(link), clock_(std::move(clock)) {}

    // One round: starts the machine if needed, waits at most waitMs (never past its next
    // deadline) for bytes, feeds them in, acts on deadlines and sends what it has to send.
    // Returns whether the machine is still running.
    bool step(int waitMs) {
        if (machine_.state() == Machine::State::Idle) {
            machine_.start(clock_());
            if (!flush())
                return false;
        }
        if (!machine_.running())
            return false;

        const auto untilDeadline = std::max<std::int64_t>(0, machine_.deadline() - clock_());
        const int wait = int(std::min<std::int64_t>(std::max(waitMs, 0), untilDeadline));
        std::uint8_t buf[512];
        const LinkRead got = link_.read(buf, wait);
        if (got.status == LinkStatus::Closed) {
            machine_.lineClosed();
            return false;
        }
        if (got.count > 0)
            machine_.receive(std::span(buf, got.count), clock_());
        machine_.poll(clock_());
        flush();
        return machine_.running();
    }

    // Steps until the machine has ended; returns whether it succeeded.
    bool run() {
        constexpr int kWaitMs = 100;
        while (step(kWaitMs)) {
        }
        return machine_.state() == Machine::State::Done;
    }

private:
    bool flush() {
        const auto out = machine_.takeOutput();
        if (out.empty() || link_.write(out))
            return true;
        machine_.lineClosed();
        return false;
    }

    Machine& machine_;
    ByteLink& link_;
    Clock clock_;
};

} // namespace vd::device
