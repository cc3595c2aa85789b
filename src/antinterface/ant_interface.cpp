// libANT_Interface.so: the 21 entry points over one stick.
#include "antinterface/ant_interface.h"

#include "antinterface/stick.h"

#include <new>

using namespace vd::antinterface;
namespace msg = vd::antlink::msg;

namespace {

// The stick lives in the library's own storage and is ended by the library's finaliser, not by
// an exit handler: a host may still be closing the link on its own thread while the process
// ends, and the host's exit handlers wait for that thread. A finaliser runs after every exit
// handler (and when the library is unloaded), so the stick's threads end once nobody calls it.
alignas(Stick) unsigned char stickStorage[sizeof(Stick)];
// Null until the first call that needs the stick, which tells endStick whether there is anything
// to end.
Stick* stickInstance = nullptr;

// Builds the stick on first use. The language runs a static local's initialiser once even when
// several threads arrive together. Because the static is a plain pointer, no exit handler is
// registered for the stick, as would happen with a static object.
Stick& stick() {
    static Stick* s = stickInstance = new (stickStorage) Stick;
    return *s;
}

// Calls the destructor directly instead of delete, since the memory is static storage and not from
// the heap.
__attribute__((destructor)) void endStick() {
    if (stickInstance)
        stickInstance->~Stick();
}

std::int32_t send(std::uint8_t id, std::initializer_list<std::uint8_t> data) {
    return stick().send(id, std::span(data.begin(), data.size())) ? 1 : 0;
}

// Sends nine bytes, the channel followed by eight of data, so data must point to at least eight
// readable bytes. A null pointer gives 0 and nothing is sent.
std::int32_t sendData(std::uint8_t id, std::uint8_t channel, const std::uint8_t* data) {
    if (!data)
        return 0;
    std::uint8_t payload[9] = {channel};
    std::copy(data, data + 8, payload + 1);
    return stick().send(id, payload) ? 1 : 0;
}

} // namespace

std::int32_t _ANT_Init(std::uint8_t usbDevice, std::uint32_t baud) {
    return stick().open(stickPath(usbDevice), int(baud)) ? 1 : 0;
}

void _ANT_Close() {
    // Closing before any other call still builds the stick first, as every access goes through
    // stick().
    stick().close();
}

void _ANT_AssignResponseFunction(AntResponseFn fn, std::uint8_t* buffer) {
    // The buffer stays the caller's and is filled from the library's threads, so it must remain
    // valid while it is assigned.
    stick().setResponseFunction(fn, buffer);
}

void _ANT_AssignChannelEventFunction(std::uint8_t channel, AntChannelEventFn fn,
                                     std::uint8_t* buffer) {
    stick().setEventFunction(channel, fn, buffer);
}

std::int32_t _ANT_UnAssignChannel(std::uint8_t channel) {
    return send(msg::kUnassign, {channel});
}

std::int32_t _ANT_AssignChannel(std::uint8_t channel, std::uint8_t type, std::uint8_t network) {
    return send(msg::kAssign, {channel, type, network});
}

std::int32_t _ANT_SetChannelId(std::uint8_t channel, std::uint16_t deviceNumber,
                               std::uint8_t deviceType, std::uint8_t transmissionType) {
    // The 16-bit number goes low byte first: 0x1234 is sent as 0x34, 0x12. The casts keep only the
    // low eight bits of each part.
    return send(msg::kChannelId, {channel, std::uint8_t(deviceNumber), std::uint8_t(deviceNumber >> 8),
                                  deviceType, transmissionType});
}

std::int32_t _ANT_SetChannelPeriod(std::uint8_t channel, std::uint16_t period) {
    // Low byte first here too: a period of 8192 (0x2000) is sent as 0x00, 0x20.
    return send(msg::kPeriod, {channel, std::uint8_t(period), std::uint8_t(period >> 8)});
}

std::int32_t _ANT_SetChannelRFFreq(std::uint8_t channel, std::uint8_t frequency) {
    return send(msg::kRfFreq, {channel, frequency});
}

std::int32_t _ANT_SetNetworkKey(std::uint8_t network, const std::uint8_t* key) {
    if (!key)
        return 0;
    // The network number comes first and eight key bytes follow, so key must point to at least
    // eight; shorter keys cannot be told apart here.
    std::uint8_t payload[9] = {network};
    std::copy(key, key + 8, payload + 1);
    return stick().send(msg::kNetworkKey, payload) ? 1 : 0;
}

std::int32_t _ANT_OpenChannel(std::uint8_t channel) {
    // The channel is marked before the message goes out, so the mark is already in place when the
    // stick's reply arrives on another thread. It does not depend on the result of the send.
    stick().markOpen(channel, true);
    return send(msg::kOpen, {channel});
}

std::int32_t _ANT_CloseChannel(std::uint8_t channel) {
    // As with opening, the mark changes before the message is sent.
    stick().markOpen(channel, false);
    return send(msg::kClose, {channel});
}

std::int32_t _ANT_RequestMessage(std::uint8_t channel, std::uint8_t messageId) {
    return send(msg::kRequest, {channel, messageId});
}

std::int32_t _ANT_SendBurstTransfer(std::uint8_t channel, const std::uint8_t* data,
                                    std::uint16_t packets) {
    return stick().sendBurst(channel, data, packets) ? 1 : 0;
}

std::int32_t _ANT_SetChannelSearchTimeout(std::uint8_t channel, std::uint8_t timeout) {
    return send(msg::kSearchTimeout, {channel, timeout});
}

std::int32_t _ANT_SetTransmitPower(std::uint8_t power) {
    // The power is the second byte; a zero takes the first place, where channel messages carry
    // their channel.
    return send(msg::kTxPower, {0, power});
}

std::int32_t _ANT_ResetSystem() {
    return send(msg::kReset, {0});
}

std::int32_t _ANT_SendBroadcastData(std::uint8_t channel, const std::uint8_t* data) {
    // Broadcast and acknowledged data share the same payload and differ only in the message id.
    return sendData(msg::kBroadcast, channel, data);
}

std::int32_t _ANT_SendAcknowledgedData(std::uint8_t channel, const std::uint8_t* data) {
    return sendData(msg::kAcknowledged, channel, data);
}

std::int32_t _ANT_InitCWTestMode() {
    return send(msg::kCwInit, {0});
}

std::int32_t _ANT_SetCWTestMode(std::uint8_t power, std::uint8_t frequency) {
    return send(msg::kCwTest, {0, power, frequency});
}
