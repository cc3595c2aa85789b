/*
 * Runs the updater's byte transfers over a ByteLink, with deadlines and pauses measured on the
 * supplied clock. Incoming bytes pass through collect into queue_, where WaitForData counts them
 * and Read removes them. A failed write or a closed link sets gone_, which nothing here clears, so
 * later writes fail while bytes already queued can still be read.
 */
#include "device/tav4pro/link_channel.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace vd::device::tav4pro {
namespace {

constexpr int kSlowByteDelay = 10; // ms after each byte in slow mode
constexpr int kPollSliceMs = 2;    // how often a wait looks at the stop request

} // namespace

std::int64_t SteadyClock::nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleepUs(std::int64_t us) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void LinkChannel::Pause(int ms) {
    const std::int64_t end = clock_.nowUs() + std::int64_t(ms) * 1000;
    for (std::int64_t now = clock_.nowUs(); now < end && !Terminated(); now = clock_.nowUs())
        clock_.sleepUs(std::min<std::int64_t>(end - now, kPollSliceMs * 1000));
}

bool LinkChannel::PutBuffer(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) {
        if (Terminated() || gone_)
            return false;
        if (!link_.write(std::span(&b, 1))) {
            gone_ = true;
            return false;
        }
        if (slow_)
            Pause(kSlowByteDelay);
    }
    // A stop during the last byte's pause gives false even though every byte was written.
    return !Terminated();
}

void LinkChannel::collect(int timeoutMs) {
    if (gone_)
        return;
    std::array<std::uint8_t, 256> buf{};
    LinkRead r = link_.read(buf, timeoutMs);
    while (r.status == LinkStatus::Ok) {
        queue_.insert(queue_.end(), buf.begin(), buf.begin() + std::ptrdiff_t(r.count));
        // Later reads wait 0 ms, so only the first one can use up the timeout.
        r = link_.read(buf, 0);
    }
    if (r.status == LinkStatus::Closed)
        gone_ = true;
}

bool LinkChannel::WaitForData(std::size_t wanted, int timeoutMs, std::size_t& available) {
    const std::int64_t start = clock_.nowUs();
    collect(0);
    for (;;) {
        available = queue_.size();
        // Tested before the stop and the lost line, so bytes that came in before a hang-up still
        // count.
        if (available >= wanted)
            return true;
        if (Terminated() || gone_)
            return false;
        const std::int64_t left = start + std::int64_t(timeoutMs) * 1000 - clock_.nowUs();
        if (left < 0)
            return false;
        // Rounds up so that 500 us left waits 1 ms instead of spinning on 0.
        collect(int(std::min<std::int64_t>(left / 1000 + 1, kPollSliceMs)));
    }
}

bool LinkChannel::Read(std::span<std::uint8_t> buf, std::size_t count) {
    std::fill(buf.begin(), buf.end(), std::uint8_t(0));
    if (count > buf.size())
        return false;
    collect(0);
    const std::size_t n = std::min(count, queue_.size());
    std::copy_n(queue_.begin(), n, buf.begin());
    // A short read also uses up the bytes it got, though it returns false.
    queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(n));
    return n == count;
}

} // namespace vd::device::tav4pro
