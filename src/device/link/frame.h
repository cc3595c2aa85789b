// Frames of the memory block protocol (docs/device-protocol.md).
//
// Offset  Size  Content
//   0      1    0x02, start of frame
//   1      1    frame type (request or answer, below)
//   2      2    payload length n, little-endian, at most kMaxPayload
//   4      n    payload
//   4+n    2    CRC-16/CCITT-FALSE of bytes 1 .. 3+n, little-endian
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vd::device {

inline constexpr std::uint8_t kFrameStart = 0x02;
inline constexpr std::size_t kFrameOverhead = 6; // start, type, length, CRC
inline constexpr std::size_t kMaxPayload = 2 + 1024;

enum FrameType : std::uint8_t {
    kReqIdentify = 'I', // no payload
    kReqBlock = 'R',    // u16 block number
    kAnsIdentify = 'i', // u8 protocol version, u8 family, u16 block size, u32 image size
    kAnsBlock = 'r',    // u16 block number, then the block's bytes
    kAnsRefused = 'N',  // u8 reason (RefuseReason)
};

enum RefuseReason : std::uint8_t {
    kRefuseUnknownRequest = 1,
    kRefuseBadBlock = 2,
};

std::uint16_t crc16(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> encodeFrame(std::uint8_t type, std::span<const std::uint8_t> payload);

struct Frame {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;
};

// Cuts frames out of a byte stream. Bytes before a start byte are skipped; a frame with a wrong
// CRC or an impossible length is reported once and the scan goes on after its start byte, so a
// good frame that follows a damaged one is still found.
class FrameParser {
public:
    enum class Result { None, Frame, BadFrame };

    void push(std::span<const std::uint8_t> bytes);
    // The next complete frame, a damaged one, or None when more bytes are needed.
    Result next(Frame& out);
    void clear() { buf_.clear(); }

private:
    std::vector<std::uint8_t> buf_;
};

} // namespace vd::device
