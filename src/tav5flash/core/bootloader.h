// The TAV5 bootloader's command protocol. The host sends one command byte, a payload and a
// checksum byte; the device answers every command with one acknowledge byte.
//
//   ping          0xD2                                                       1 byte
//   init buffer   0x10  start u16le, length u16le, target u8, checksum      7 bytes
//   write buffer  0x11  128 image bytes (one page), checksum                130 bytes
//   flash         0x12  image checksum u16le, checksum                       4 bytes
//
// Checksum byte: low byte of 0xFFFF XOR the 16-bit sum of the payload before it.
// Image checksum: 0xFFFF XOR the 16-bit sum of all bytes of the image.
// Target: 0 main processor, 1 data processor. Images start at 0x1400 or above, so their length
// always fits the 16-bit field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vd::tav5flash {

enum Command : std::uint8_t {
    kCmdInitBuffer = 0x10,
    kCmdWriteBuffer = 0x11,
    kCmdFlash = 0x12,
    kCmdPing = 0xD2,
};

enum Ack : std::uint8_t {
    kAckSuccess = 0xC8,
    kAckUnknown = 0xC9,
    kAckSpurious = 0xCA,
    kAckErrorFormat = 0xCB,
    kAckErrorChksum = 0xCC,
    kAckErrorInternal = 0xCD,
    kAckPong = 0xCE,
    kAckErrorLobatt = 0xCF,
};

inline constexpr std::size_t kInitFrameBytes = 7;
inline constexpr std::size_t kWriteFrameBytes = 130;
inline constexpr std::size_t kFlashFrameBytes = 4;

// The whole frame length of a command, or 0 for a byte that is no command.
std::size_t frameLength(std::uint8_t command);

std::uint8_t checksumByte(std::span<const std::uint8_t> payload);
std::uint16_t imageChecksum(std::span<const std::uint8_t> image);

std::vector<std::uint8_t> pingFrame();
std::vector<std::uint8_t> initBufferFrame(std::uint16_t start, std::uint16_t length,
                                          std::uint8_t target);
// page: exactly 128 bytes.
std::vector<std::uint8_t> writeBufferFrame(std::span<const std::uint8_t> page);
std::vector<std::uint8_t> flashFrame(std::uint16_t imageChecksum);

// The name the log gives an acknowledge byte ("CMD_ACK_success", ..., "unknown").
const char* ackName(std::uint8_t ack);

} // namespace vd::tav5flash
