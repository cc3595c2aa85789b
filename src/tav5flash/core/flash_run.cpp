/*
 * Drives a flash session from a port and a clock: each step waits for bytes, passes them or a
 * closed line to the session, then lets it handle its timeouts. The session and port are held by
 * reference and must outlive the runner.
 */
#include "tav5flash/core/flash_run.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vd::tav5flash {

FlashRun::Millis FlashRun::steadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FlashRun::FlashRun(FlashSession& session, FlashPort& port, Clock clock)
    : session_(session), port_(port), clock_(std::move(clock)) {}

bool FlashRun::step(int waitMs) {
    if (!session_.running())
        return false;
    const Millis untilDeadline = std::max<Millis>(0, session_.deadline() - clock_());
    // The wait never runs past the session's deadline: with waitMs 100 and 30 ms left it is 30,
    // and an overdue deadline gives 0.
    const int wait = int(std::min<Millis>(std::max(waitMs, 0), untilDeadline));
    if (port_.isOpen()) {
        std::uint8_t buf[256];
        const LinkRead got = port_.link().read(buf, wait);
        if (got.status == LinkStatus::Closed)
            session_.lineClosed(clock_());
        else if (got.count > 0)
            session_.receive(std::span(buf, got.count), clock_());
    } else if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    // Polled after the read, so bytes that just arrived reach the session before it judges a
    // timeout.
    session_.poll(clock_());
    return session_.running();
}

bool FlashRun::run() {
    constexpr int kWaitMs = 100;
    while (step(kWaitMs)) {
    }
    return session_.succeeded();
}

} // namespace vd::tav5flash
