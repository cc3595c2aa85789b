// The ANT link: four channel records, each with a link state machine driven by the vendor
// library's responses and channel events, the application operations on top of it, and the
// timing rules: a command is resent every 5 s until it is delivered and answered, an idle link
// is kept with a keep-link packet after 30 s, and 300 s without activity lose the link.
//
// Link states: 0 closed and released, 1 close sent, 2 closed, 7 unassign sent, 8 unassigned,
// 9 assign sent, 10 assigned, 11/12 channel id sent/set, 13/14 period sent/set, 17/18 radio
// frequency sent/set, 19 open sent, 20 open and searching, 21 linked and idle, 22 command handed
// to the stick, 23 command delivered and its answer awaited.
//
// Not thread-safe: the library serialises every call with one lock, which it lets go of inside
// Environment::pause so that the vendor's thread can deliver the responses a call waits for.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "antlink/core/device_packets.h"
#include "antlink/core/file_receiver.h"
#include "antlink/core/link_env.h"

namespace vd::antlink {

inline constexpr int kChannels = 4;
inline constexpr std::uint32_t kResendMs = 5000;
inline constexpr std::uint32_t kKeepLinkMs = 30000;
inline constexpr std::uint32_t kLinkLossMs = 300000;
// A vendor call waits for its response in steps of kBusyPauseMs, at most kBusyPauses of them.
inline constexpr int kBusyPauseMs = 5;
inline constexpr int kBusyPauses = 101;
// Size of the response buffer handed to the vendor library: channel, message id, code, or the
// data of a requested message.
inline constexpr std::size_t kResponseBufferSize = 33;
// Receive buffer of a channel: channel number, then the 8 data bytes.
inline constexpr std::size_t kReceiveBufferSize = 9;

// The channel parameters a VX8.x device is met on.
inline constexpr std::uint8_t kDeviceType = 8;
inline constexpr std::uint8_t kPairingBit = 0x80;
inline constexpr std::uint8_t kTransmissionType = 1;
inline constexpr std::uint8_t kRadioChannel = 57;  // 2457 MHz
inline constexpr std::uint16_t kChannelPeriod = 4096; // 8 messages per second

enum class LinkState : std::uint32_t {
    Released = 0, CloseSent = 1, Closed = 2, UnassignSent = 7, Unassigned = 8, AssignSent = 9,
    Assigned = 10, IdSent = 11, IdSet = 12, PeriodSent = 13, PeriodSet = 14, FreqSent = 17,
    FreqSet = 18, OpenSent = 19, Searching = 20, Idle = 21, Handed = 22, Awaiting = 23,
};

enum class Operation : std::uint32_t {
    None = 0, Pairing = 1, AssignId = 2, RecordCount = 3, FileHeader = 4, FileRequest = 5,
    DeleteAll = 6, Settings = 8, Receiving = 9, Ending = 10,
};

struct ChannelRecord {
    LinkState state = LinkState::Released;
    Operation op = Operation::None;
    Operation pendingOp = Operation::None;
    bool pending = false;
    bool inUse = false;
    bool linked = false;
    std::uint8_t pairingByte = 0;
    std::uint8_t deviceType = 0;
    std::uint8_t transmissionType = 0;
    std::uint8_t radioChannel = 0;
    std::uint16_t period = 0;
    std::uint32_t lastActivity = 0; // ms
    std::uint32_t lastSend = 0;     // ms
    std::uint32_t lastWait = 0;     // ms
    Packet command{};
    Packet pendingArgs{};
    std::array<std::uint8_t, kReceiveBufferSize> receive{};
    SettingsBytes settings{};
    SettingsBurst settingsBurst{};
    std::uint32_t settingsProgress = 0;
    FileHeader* headerTarget = nullptr;
    std::uint32_t deviceId = 0;
    FileReceiver file;
};

class AntLink {
public:
    AntLink(Vendor& vendor, Environment& env, HostEvents& host, PairingStore& store);

    // Start-up once the stick is open: every channel record cleared, the shared buffer (at least
    // kSharedBufferSize bytes) remembered, the network key set.
    void start(std::uint8_t* sharedBuffer, std::span<const std::uint8_t, 8> networkKey);
    // Closes and releases every channel; the link is no longer started.
    void stop();
    bool started() const { return started_; }

    std::uint8_t pairingRequest();
    std::uint8_t requestRecordNumber(std::uint32_t deviceId);
    std::uint8_t requestFileHeader(std::uint32_t deviceId, std::uint16_t index, FileHeader* header);
    std::uint8_t requestFile(std::uint32_t deviceId, std::uint16_t index);
    std::uint8_t deleteAllFile(std::uint32_t deviceId);
    std::uint8_t transferSetting(std::uint32_t deviceId, SettingsRecord* settings);
    std::uint8_t endComm(std::uint32_t deviceId);
    std::uint16_t filePercentage(std::uint32_t deviceId);

    // The vendor library's response function: response holds channel, message id, code.
    void onResponse(std::uint8_t messageId);
    // The vendor library's channel-event function; data events have filled the channel's
    // receive buffer.
    void onChannelEvent(std::uint8_t channel, std::uint8_t event);

    std::uint8_t* responseBuffer() { return response_.data(); }
    std::uint8_t* receiveBuffer(int channel) { return channels_[channel].receive.data(); }
    const ChannelRecord& channel(int i) const { return channels_[i]; }
    bool busy() const { return busy_.load(); }

private:
    enum class Call { Unassign, Assign, ChannelId, Period, RfFreq, Open, Close, Request };
    void waitWhileBusy();
    void configCall(int ch, Call call, std::uint8_t arg = 0);
    void sendBurst(int ch, std::span<const std::uint8_t> bytes);

    ChannelRecord* channelOf(std::uint32_t deviceId);
    // The channel of a request: result 26 unknown, 17 not linked, 24 busy (when needIdle).
    ChannelRecord* find(std::uint32_t deviceId, std::uint8_t& result, bool needIdle);
    void channelResponse(int ch, std::uint8_t respondedId, std::uint8_t code);
    void tick(int ch);
    void queue(int ch, Operation op, const Packet* args);
    // Asks again for the running file from its last whole block.
    void resumeFile(int ch);
    void sendOperation(int ch, Operation op);
    void sendKeepLink(int ch);
    void resendCommand(int ch);
    void backToIdle(int ch);
    void linkLost(int ch);
    void endChannel(int ch);
    void deviceAnswer(int ch);
    void pairingAnswer(int ch, std::uint32_t id);
    void fileAnswer(int ch, FileReceiver::Outcome outcome);
    void raise(const ChannelRecord& c, std::uint8_t kind) { host_.event(c.deviceId, kind); }

    Vendor& vendor_;
    Environment& env_;
    HostEvents& host_;
    PairingStore& store_;
    std::array<ChannelRecord, kChannels> channels_;
    std::array<std::uint8_t, kResponseBufferSize> response_{};
    std::uint8_t* shared_ = nullptr;
    std::atomic<bool> busy_{false};
    bool started_ = false;
};

} // namespace vd::antlink
