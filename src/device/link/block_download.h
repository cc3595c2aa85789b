// Runs a BlockHost over a ByteLink: the one loop that moves bytes between the protocol and the
// line, used by the reader library's window (a step at a time from its event loop) and by tests.
#pragma once

#include <cstdint>
#include <functional>

#include "device/link/block_host.h"
#include "device/link/byte_link.h"

namespace vd::device {

class BlockDownload {
public:
    using Clock = std::function<BlockHost::Millis()>;

    // The steady clock in milliseconds.
    static BlockHost::Millis steadyMillis();

    BlockDownload(BlockHost& host, ByteLink& link, Clock clock = steadyMillis);

    // One round: starts the host if needed, waits at most waitMs (never past the host's next
    // deadline) for bytes, feeds them in, acts on deadlines and sends what the host has to send.
    // Returns whether the download is still running.
    bool step(int waitMs);
    // Steps until the download has ended; returns whether it succeeded.
    bool run();

private:
    bool flush();

    BlockHost& host_;
    ByteLink& link_;
    Clock clock_;
};

} // namespace vd::device
