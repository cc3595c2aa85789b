// The application packets exchanged with a VX8.x device on top of an ANT channel.
//
// Command packets (8 bytes, host to device, a burst of one packet):
//   0x00 pairing request            0x08 assign id: bytes 1-4 new id, u32le
//   0x01 number of recordings       0x02 recording header: bytes 1-2 index, u16le
//   0x20 recording file: bytes 1-2 index, bytes 3-4 first 64-byte block, u16le
//   0x04 delete device memory       0x06 keep link        0x07 end of communication
//   settings: a burst of 6 packets, five of 0x05 + 7 settings bytes, then 0x45 + bytes 35-39 + 0 0
// Device answers (8 bytes, byte 0 the code):
//   0x80 device id (bytes 1-4, u32le)   0x81 count (bytes 1-2)   0x82 / 0xC2 raw header 0-6 / 7-13
//   0x84 memory deleted   0x85 settings taken   0x86 idle   0x87 link ended   0x89 error
//   0xA0 position (bytes 1-2 index, 3-4 block)   0xA1..0xAF data (bytes 1-7)   0xE0 end of file
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "antlink/core/link_types.h"

namespace vd::antlink {

inline constexpr std::size_t kPacketSize = 8;
using Packet = std::array<std::uint8_t, kPacketSize>;

namespace cmd {
inline constexpr std::uint8_t kPair = 0x00;
inline constexpr std::uint8_t kRecordCount = 0x01;
inline constexpr std::uint8_t kFileHeader = 0x02;
inline constexpr std::uint8_t kDeleteAll = 0x04;
inline constexpr std::uint8_t kSettings = 0x05;
inline constexpr std::uint8_t kSettingsLast = 0x45;
inline constexpr std::uint8_t kKeepLink = 0x06;
inline constexpr std::uint8_t kEnd = 0x07;
inline constexpr std::uint8_t kAssignId = 0x08;
inline constexpr std::uint8_t kFile = 0x20;
} // namespace cmd

namespace answer {
inline constexpr std::uint8_t kDeviceId = 0x80;
inline constexpr std::uint8_t kCount = 0x81;
inline constexpr std::uint8_t kHeaderFirst = 0x82;
inline constexpr std::uint8_t kHeaderSecond = 0xC2;
inline constexpr std::uint8_t kDeleted = 0x84;
inline constexpr std::uint8_t kSettingsTaken = 0x85;
inline constexpr std::uint8_t kIdle = 0x86;
inline constexpr std::uint8_t kLinkEnded = 0x87;
inline constexpr std::uint8_t kError = 0x89;
inline constexpr std::uint8_t kRecording = 0xA0; // + sequence 0..15
inline constexpr std::uint8_t kFileEnd = 0xE0;
} // namespace answer

inline constexpr std::size_t kRawHeaderSize = 14;
inline constexpr std::size_t kSettingsBytes = 40;
inline constexpr std::size_t kSettingsPackets = 6;
using SettingsBytes = std::array<std::uint8_t, kSettingsBytes>;
using SettingsBurst = std::array<std::uint8_t, kSettingsPackets * kPacketSize>;

// Raw header: bytes 0-6 date and time in swapped BCD (first digit in the low nibble), bytes 7-8
// the block count N, u16le; bytes 9-13 not interpreted.
FileHeader decodeRawHeader(std::span<const std::uint8_t, kRawHeaderSize> raw);

// Packs the settings record as BCD, tens digit in the high nibble. A negative f36 is replaced by
// its magnitude in the record, with the sign kept as a flag in byte 29.
SettingsBytes packSettings(SettingsRecord& record);
SettingsBurst settingsBurst(const SettingsBytes& bytes);

} // namespace vd::antlink
