/*
 * Moves bytes between the host state machine and the line, and supplies the time the machine
 * itself never reads. Each step sends what is pending, waits for bytes, feeds them in, lets the
 * host act on its deadline and sends the result.
 */
#include "device/link/block_download.h"

#include <algorithm>
#include <chrono>

namespace vd::device {

BlockHost::Millis BlockDownload::steadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

BlockDownload::BlockDownload(BlockHost& host, ByteLink& link, Clock clock)
    : host_(host), link_(link), clock_(std::move(clock)) {}

bool BlockDownload::flush() {
    const auto out = host_.takeOutput();
    if (out.empty() || link_.write(out))
        return true;
    host_.lineClosed();
    return false;
}

bool BlockDownload::step(int waitMs) {
    if (host_.state() == BlockHost::State::Idle) {
        host_.start(clock_());
        if (!flush())
            return false;
    }
    if (!host_.running())
        return false;

    // With waitMs 100 and a deadline 30 ms away the read waits 30 ms, so a timeout is acted on
    // promptly; a deadline already past gives 0.
    const auto untilDeadline = std::max<BlockHost::Millis>(0, host_.deadline() - clock_());
    const int wait = int(std::min<BlockHost::Millis>(std::max(waitMs, 0), untilDeadline));
    std::uint8_t buf[512];
    const LinkRead got = link_.read(buf, wait);
    if (got.status == LinkStatus::Closed) {
        host_.lineClosed();
        return false;
    }
    if (got.count > 0)
        host_.receive(std::span(buf, got.count), clock_());
    host_.poll(clock_());
    // The result can be ignored: a failed write ends the host through lineClosed(), and running()
    // then says so.
    flush();
    return host_.running();
}

bool BlockDownload::run() {
    constexpr int kWaitMs = 100;
    while (step(kWaitMs)) {
    }
    return host_.state() == BlockHost::State::Done;
}

} // namespace vd::device
