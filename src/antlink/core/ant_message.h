// ANT serial messages, as the published ANT message protocol frames them between a host and a
// USB stick:
//
//   0xA4  sync
//   len   number of data bytes (1..kMaxData here)
//   id    message id
//   data  len bytes; channel messages carry the channel number in data[0]
//   xor   XOR of every byte from the sync byte to the last data byte
//
// The decoder drops a frame whose length is out of range or whose checksum is wrong and looks
// for the next sync byte behind the damaged one, so it never reads past what has arrived.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vd::antlink {

inline constexpr std::uint8_t kSync = 0xA4;
// Longest data field accepted; the messages used here carry at most 9 bytes.
inline constexpr std::size_t kMaxData = 32;

// Message ids.
namespace msg {
inline constexpr std::uint8_t kChannelEvent = 0x40; // channel response or channel event
inline constexpr std::uint8_t kUnassign = 0x41;
inline constexpr std::uint8_t kAssign = 0x42;
inline constexpr std::uint8_t kPeriod = 0x43;
inline constexpr std::uint8_t kSearchTimeout = 0x44;
inline constexpr std::uint8_t kRfFreq = 0x45;
inline constexpr std::uint8_t kNetworkKey = 0x46;
inline constexpr std::uint8_t kTxPower = 0x47;
inline constexpr std::uint8_t kCwTest = 0x48;
inline constexpr std::uint8_t kReset = 0x4A;
inline constexpr std::uint8_t kOpen = 0x4B;
inline constexpr std::uint8_t kClose = 0x4C;
inline constexpr std::uint8_t kRequest = 0x4D;
inline constexpr std::uint8_t kBroadcast = 0x4E;
inline constexpr std::uint8_t kAcknowledged = 0x4F;
inline constexpr std::uint8_t kBurst = 0x50;
inline constexpr std::uint8_t kChannelId = 0x51;
inline constexpr std::uint8_t kChannelStatus = 0x52;
inline constexpr std::uint8_t kCwInit = 0x53;
inline constexpr std::uint8_t kVersion = 0x3E;
inline constexpr std::uint8_t kCapabilities = 0x54;
inline constexpr std::uint8_t kStartup = 0x6F;
} // namespace msg

// Channel events (message 0x40 with 1 in place of the responded message id).
namespace event {
inline constexpr std::uint8_t kRxSearchTimeout = 1;
inline constexpr std::uint8_t kRxFail = 2;
inline constexpr std::uint8_t kTx = 3;
inline constexpr std::uint8_t kTransferRxFailed = 4;
inline constexpr std::uint8_t kTransferTxCompleted = 5;
inline constexpr std::uint8_t kTransferTxFailed = 6;
inline constexpr std::uint8_t kChannelClosed = 7;
inline constexpr std::uint8_t kRxFailGoToSearch = 8;
inline constexpr std::uint8_t kChannelCollision = 9;
// Data arriving on a channel, as the vendor library reports it to its channel-event function.
inline constexpr std::uint8_t kRxBroadcast = 10;
inline constexpr std::uint8_t kRxAcknowledged = 11;
inline constexpr std::uint8_t kRxBurstPacket = 12;
} // namespace event

// Response codes of message 0x40.
inline constexpr std::uint8_t kResponseNoError = 0x00;
inline constexpr std::uint8_t kChannelInWrongState = 0x15;
inline constexpr std::uint8_t kTransferInProgress = 0x1F;

// Burst packets: data[0] holds the channel in bits 0-4 and the sequence in bits 5-7; the
// sequence runs 0, 1, 2, 3, 1, 2, 3, ... and bit 7 marks the last packet.
inline constexpr std::uint8_t kBurstLast = 0x80;
std::uint8_t burstSequence(std::size_t packetIndex, bool last);

struct Message {
    std::uint8_t id = 0;
    std::vector<std::uint8_t> data;
};

// The frame of one message; data longer than kMaxData is cut.
std::vector<std::uint8_t> encodeMessage(std::uint8_t id, std::span<const std::uint8_t> data);

class MessageDecoder {
public:
    // Takes bytes as they arrive and returns the whole messages among them.
    std::vector<Message> feed(std::span<const std::uint8_t> bytes);
    // Frames dropped as damaged so far.
    std::size_t dropped() const { return dropped_; }

private:
    std::vector<std::uint8_t> pending_;
    std::size_t dropped_ = 0;
};

} // namespace vd::antlink
