// Runs a FlashSession over its port: the one loop that moves bytes between the line and the
// session, used by the flasher window (a step at a time from its event loop), the tests and the
// benchmark.
#pragma once

#include <functional>

#include "tav5flash/core/flash_session.h"

namespace vd::tav5flash {

class FlashRun {
public:
    using Millis = FlashSession::Millis;
    using Clock = std::function<Millis()>;

    // The steady clock in milliseconds.
    static Millis steadyMillis();

    FlashRun(FlashSession& session, FlashPort& port, Clock clock = steadyMillis);

    // One round: waits at most waitMs (never past the session's next deadline) for bytes, feeds
    // them in and acts on deadlines. Returns whether the session is still running.
    bool step(int waitMs);
    // Steps until the session has ended; returns whether it succeeded.
    bool run();

private:
    FlashSession& session_;
    FlashPort& port_;
    Clock clock_;
};

} // namespace vd::tav5flash
