// libANT_Interface.so: the USB ANT stick library the ANT link library loads by name. It speaks
// the ANT serial message protocol to the stick's tty and calls the host's response and
// channel-event functions from threads of its own.
//
// Every call but _ANT_Close returns non-zero when its message was handed to the stick. The
// response function gets (channel, message id) with the response buffer filled: for a channel
// response (0x40) channel, responded message id, response code; for a requested message its data.
// The channel-event function gets (channel, event code): the events of message 0x40, and for data
// arriving 10 (broadcast), 11 (acknowledged) or 12 (burst packet) with the channel's receive
// buffer holding the channel and the 8 data bytes.
//
// The stick's tty: $VELODAT_ANT_DEVICE, else the "DEVICE" key of section "ANT" in the settings
// file, else the first USB ANT stick sysfs shows (ids 0fcf:1004, 0fcf:1008, 0fcf:1009).
#pragma once

#include <cstdint>

#define VD_ANT_EXPORT extern "C" __attribute__((visibility("default")))

namespace vd::antinterface {
// The response buffer must hold this many bytes, a receive buffer kReceiveBytes.
inline constexpr unsigned kResponseBytes = 33;
inline constexpr unsigned kReceiveBytes = 9;
inline constexpr const char* kDeviceEnvVar = "VELODAT_ANT_DEVICE";
} // namespace vd::antinterface

extern "C" {
typedef std::int32_t (*AntResponseFn)(std::uint8_t channel, std::uint8_t messageId);
typedef std::int32_t (*AntChannelEventFn)(std::uint8_t channel, std::uint8_t event);

typedef std::int32_t (*ANT_Init_t)(std::uint8_t usbDevice, std::uint32_t baud);
typedef void (*ANT_Close_t)();
typedef void (*ANT_AssignResponseFunction_t)(AntResponseFn fn, std::uint8_t* buffer);
typedef void (*ANT_AssignChannelEventFunction_t)(std::uint8_t channel, AntChannelEventFn fn,
                                                 std::uint8_t* buffer);
typedef std::int32_t (*ANT_UnAssignChannel_t)(std::uint8_t channel);
typedef std::int32_t (*ANT_AssignChannel_t)(std::uint8_t channel, std::uint8_t type,
                                            std::uint8_t network);
typedef std::int32_t (*ANT_SetChannelId_t)(std::uint8_t channel, std::uint16_t deviceNumber,
                                           std::uint8_t deviceType, std::uint8_t transmissionType);
typedef std::int32_t (*ANT_SetChannelPeriod_t)(std::uint8_t channel, std::uint16_t period);
typedef std::int32_t (*ANT_SetChannelRFFreq_t)(std::uint8_t channel, std::uint8_t frequency);
typedef std::int32_t (*ANT_SetNetworkKey_t)(std::uint8_t network, const std::uint8_t* key);
typedef std::int32_t (*ANT_OpenChannel_t)(std::uint8_t channel);
typedef std::int32_t (*ANT_CloseChannel_t)(std::uint8_t channel);
typedef std::int32_t (*ANT_RequestMessage_t)(std::uint8_t channel, std::uint8_t messageId);
typedef std::int32_t (*ANT_SendBurstTransfer_t)(std::uint8_t channel, const std::uint8_t* data,
                                                std::uint16_t packets);
typedef std::int32_t (*ANT_SetChannelSearchTimeout_t)(std::uint8_t channel, std::uint8_t timeout);
typedef std::int32_t (*ANT_SetTransmitPower_t)(std::uint8_t power);
typedef std::int32_t (*ANT_ResetSystem_t)();
typedef std::int32_t (*ANT_SendBroadcastData_t)(std::uint8_t channel, const std::uint8_t* data);
typedef std::int32_t (*ANT_SendAcknowledgedData_t)(std::uint8_t channel, const std::uint8_t* data);
typedef std::int32_t (*ANT_InitCWTestMode_t)();
typedef std::int32_t (*ANT_SetCWTestMode_t)(std::uint8_t power, std::uint8_t frequency);
}

VD_ANT_EXPORT std::int32_t _ANT_Init(std::uint8_t usbDevice, std::uint32_t baud);
VD_ANT_EXPORT void _ANT_Close();
VD_ANT_EXPORT void _ANT_AssignResponseFunction(AntResponseFn fn, std::uint8_t* buffer);
VD_ANT_EXPORT void _ANT_AssignChannelEventFunction(std::uint8_t channel, AntChannelEventFn fn,
                                                   std::uint8_t* buffer);
VD_ANT_EXPORT std::int32_t _ANT_UnAssignChannel(std::uint8_t channel);
VD_ANT_EXPORT std::int32_t _ANT_AssignChannel(std::uint8_t channel, std::uint8_t type,
                                              std::uint8_t network);
VD_ANT_EXPORT std::int32_t _ANT_SetChannelId(std::uint8_t channel, std::uint16_t deviceNumber,
                                             std::uint8_t deviceType,
                                             std::uint8_t transmissionType);
VD_ANT_EXPORT std::int32_t _ANT_SetChannelPeriod(std::uint8_t channel, std::uint16_t period);
VD_ANT_EXPORT std::int32_t _ANT_SetChannelRFFreq(std::uint8_t channel, std::uint8_t frequency);
VD_ANT_EXPORT std::int32_t _ANT_SetNetworkKey(std::uint8_t network, const std::uint8_t* key);
VD_ANT_EXPORT std::int32_t _ANT_OpenChannel(std::uint8_t channel);
VD_ANT_EXPORT std::int32_t _ANT_CloseChannel(std::uint8_t channel);
VD_ANT_EXPORT std::int32_t _ANT_RequestMessage(std::uint8_t channel, std::uint8_t messageId);
VD_ANT_EXPORT std::int32_t _ANT_SendBurstTransfer(std::uint8_t channel, const std::uint8_t* data,
                                                  std::uint16_t packets);
VD_ANT_EXPORT std::int32_t _ANT_SetChannelSearchTimeout(std::uint8_t channel,
                                                        std::uint8_t timeout);
VD_ANT_EXPORT std::int32_t _ANT_SetTransmitPower(std::uint8_t power);
VD_ANT_EXPORT std::int32_t _ANT_ResetSystem();
VD_ANT_EXPORT std::int32_t _ANT_SendBroadcastData(std::uint8_t channel, const std::uint8_t* data);
VD_ANT_EXPORT std::int32_t _ANT_SendAcknowledgedData(std::uint8_t channel,
                                                     const std::uint8_t* data);
VD_ANT_EXPORT std::int32_t _ANT_InitCWTestMode();
VD_ANT_EXPORT std::int32_t _ANT_SetCWTestMode(std::uint8_t power, std::uint8_t frequency);
