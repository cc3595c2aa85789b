// The byte transport under every device protocol: a serial port, a pseudo-terminal or a scripted
// fake in a test. Protocol code only writes bytes and reads what has arrived, with a time limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vd {

enum class LinkStatus {
    Ok,      // count bytes arrived
    Timeout, // nothing arrived within the time limit
    Closed,  // the line is gone (cable pulled, other side hung up)
};

struct LinkRead {
    std::size_t count = 0;
    LinkStatus status = LinkStatus::Timeout;
};

class ByteLink {
public:
    virtual ~ByteLink() = default;
    // Reads what has arrived, at most buf.size() bytes, waiting up to timeoutMs for the first.
    virtual LinkRead read(std::span<std::uint8_t> buf, int timeoutMs) = 0;
    // Sends all bytes; false when the line is gone.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace vd
