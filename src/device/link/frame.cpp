/*
 * Packs payloads into checked frames and cuts them out of a byte stream again. The parser keeps
 * unread bytes between calls, so a frame may arrive in pieces; callers push bytes and then call
 * next() until it returns None.
 */
#include "device/link/frame.h"

#include <algorithm>

#include "common/bytes.h"

namespace vd::device {

// Works bit by bit from the top bit down, starting at 0xFFFF with polynomial 0x1021; both ends
// must agree on these.
std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes) {
        crc ^= std::uint16_t(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

std::vector<std::uint8_t> encodeFrame(std::uint8_t type, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out(kFrameOverhead + payload.size());
    out[0] = kFrameStart;
    out[1] = type;
    putU16le(&out[2], std::uint16_t(payload.size()));
    std::copy(payload.begin(), payload.end(), out.begin() + 4);
    // Type, length and payload are covered, not the start byte: with a 2-byte payload that is
    // bytes 1 to 5, and the CRC sits in bytes 6 and 7.
    const auto covered = std::span(out).subspan(1, 3 + payload.size());
    putU16le(&out[4 + payload.size()], crc16(covered));
    return out;
}

void FrameParser::push(std::span<const std::uint8_t> bytes) {
    buf_.insert(buf_.end(), bytes.begin(), bytes.end());
}

FrameParser::Result FrameParser::next(Frame& out) {
    auto start = std::find(buf_.begin(), buf_.end(), kFrameStart);
    buf_.erase(buf_.begin(), start);

    ByteReader r(buf_);
    r.skip(2);
    const std::size_t n = r.u16le(); // payload length, bytes
    if (!r.ok())
        return Result::None;
    // Rejected before its payload arrives; otherwise a damaged length such as 65535 would keep the
    // parser waiting for bytes that never come.
    if (n > kMaxPayload) {
        buf_.erase(buf_.begin());
        return Result::BadFrame;
    }
    if (buf_.size() < kFrameOverhead + n)
        return Result::None;

    r.seek(4 + n);
    const std::uint16_t stored = r.u16le();
    if (crc16(std::span(buf_).subspan(1, 3 + n)) != stored) {
        // Only the start byte goes, since a good frame may begin inside the bytes the damaged one
        // claimed.
        buf_.erase(buf_.begin());
        return Result::BadFrame;
    }
    out.type = buf_[1];
    out.payload.assign(buf_.begin() + 4, buf_.begin() + 4 + std::ptrdiff_t(n));
    buf_.erase(buf_.begin(), buf_.begin() + std::ptrdiff_t(kFrameOverhead + n));
    return Result::Frame;
}

} // namespace vd::device
