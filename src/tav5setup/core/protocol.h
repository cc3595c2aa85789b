// The TAV5 settings protocol: one command byte from the computer, optionally followed by a
// record, answered by the device with a fixed number of bytes that end with an acknowledge code.
//
//   ping            0xD2                      -> 206
//   version         0xD3                      -> a, b, c, 200
//   read common     0xE0                      -> 40-byte record, 200
//   read profile k  0xE0 + k (k = 1..5)       -> 80-byte record, 200
//   write common    0xF0, 40-byte record      -> acknowledge code
//   write profile k 0xF0 + k, 80-byte record  -> acknowledge code
#pragma once

#include <cstddef>
#include <cstdint>

#include "tav5flash/core/bootloader.h"

namespace vd::tav5 {

// Ping and the acknowledge codes are the bootloader's too.
using tav5flash::kCmdPing;
inline constexpr std::uint8_t kCmdVersion = 0xD3;
inline constexpr std::uint8_t kCmdRead = 0xE0;  // + block (0 common, 1..5 profile)
inline constexpr std::uint8_t kCmdWrite = 0xF0; // + block

using tav5flash::kAckSuccess;
using tav5flash::kAckUnknown;
using tav5flash::kAckErrorFormat;
using tav5flash::kAckPong;
inline constexpr std::uint8_t kAckLowBattery = tav5flash::kAckErrorLobatt;

// Blocks 0 (common record) to 5 (profile 5).
inline constexpr int kBlockCount = 6;
// Record bytes of a block.
std::size_t blockSize(int block);

// "CMD_ACK_success" .. "CMD_ACK_error_lobatt"; "unknown" for any other code.
inline const char* ackText(std::uint8_t code) { return tav5flash::ackName(code); }

inline constexpr const char* kLowBatteryText = "Battery voltage is Low!";

} // namespace vd::tav5
