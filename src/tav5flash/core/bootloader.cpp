/*
 * Builds the byte frames a host sends to the bootloader and holds the length and checksum rules
 * that both ends of the protocol share. The frame builders with a payload lay it out in a local
 * array or take it as given, then pass it through one helper that adds the command byte and
 * checksum. Nothing here keeps state or does I/O.
 */
#include "tav5flash/core/bootloader.h"

#include "common/bytes.h"

namespace vd::tav5flash {

std::size_t frameLength(std::uint8_t command) {
    switch (command) {
    case kCmdPing:
        return 1;
    case kCmdInitBuffer:
        return kInitFrameBytes;
    case kCmdWriteBuffer:
        return kWriteFrameBytes;
    case kCmdFlash:
        return kFlashFrameBytes;
    default:
        return 0;
    }
}

// The sum wraps at 16 bits before it is inverted, so an empty image gives 0xFFFF.
std::uint16_t imageChecksum(std::span<const std::uint8_t> image) {
    std::uint16_t sum = 0;
    for (std::uint8_t b : image)
        sum = std::uint16_t(sum + b);
    return std::uint16_t(0xFFFF ^ sum);
}

std::uint8_t checksumByte(std::span<const std::uint8_t> payload) {
    return std::uint8_t(imageChecksum(payload) & 0xFF);
}

namespace {

std::vector<std::uint8_t> frame(std::uint8_t command, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out;
    out.reserve(payload.size() + 2);
    out.push_back(command);
    out.insert(out.end(), payload.begin(), payload.end());
    // The checksum covers the payload without the command byte. For start 0x1400, length 0x0200
    // and target 1 the payload 00 14 00 02 01 sums to 0x17, and 0xFFFF XOR 0x17 is 0xFFE8, so E8
    // is sent.
    out.push_back(checksumByte(payload));
    return out;
}

} // namespace

std::vector<std::uint8_t> pingFrame() {
    // A ping has neither payload nor checksum, so it bypasses frame().
    return {kCmdPing};
}

std::vector<std::uint8_t> initBufferFrame(std::uint16_t start, std::uint16_t length,
                                          std::uint8_t target) {
    std::uint8_t payload[5];
    putU16le(payload, start);
    putU16le(payload + 2, length);
    payload[4] = target;
    return frame(kCmdInitBuffer, payload);
}

std::vector<std::uint8_t> writeBufferFrame(std::span<const std::uint8_t> page) {
    return frame(kCmdWriteBuffer, page);
}

std::vector<std::uint8_t> flashFrame(std::uint16_t imageChecksum) {
    std::uint8_t payload[2];
    putU16le(payload, imageChecksum);
    return frame(kCmdFlash, payload);
}

const char* ackName(std::uint8_t ack) {
    switch (ack) {
    case kAckSuccess:
        return "CMD_ACK_success";
    case kAckUnknown:
        return "CMD_ACK_unknown";
    case kAckSpurious:
        return "CMD_ACK_spurious";
    case kAckErrorFormat:
        return "CMD_ACK_error_format";
    case kAckErrorChksum:
        return "CMD_ACK_error_chksum";
    case kAckErrorInternal:
        return "CMD_ACK_error_internal";
    case kAckPong:
        return "CMD_ACK_pong";
    case kAckErrorLobatt:
        return "CMD_ACK_error_lobatt";
    default:
        return "unknown";
    }
}

} // namespace vd::tav5flash
