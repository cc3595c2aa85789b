// What the link state machine needs from outside: the vendor's ANT calls, time and pauses,
// random numbers, the host's callback and the store of the profile folder and pairings.
// The library supplies the real ones; tests supply their own clock and a scripted vendor.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vd::antlink {

// The vendor library's configuration calls and burst send, each false when it could not be
// made. Responses and events come back through AntLink::onResponse and onChannelEvent.
class Vendor {
public:
    virtual ~Vendor() = default;
    virtual bool unassignChannel(std::uint8_t channel) = 0;
    virtual bool assignChannel(std::uint8_t channel, std::uint8_t type, std::uint8_t network) = 0;
    virtual bool setChannelId(std::uint8_t channel, std::uint16_t deviceNumber,
                              std::uint8_t deviceType, std::uint8_t transmissionType) = 0;
    virtual bool setChannelPeriod(std::uint8_t channel, std::uint16_t period) = 0;
    virtual bool setChannelRfFreq(std::uint8_t channel, std::uint8_t frequency) = 0;
    virtual bool setNetworkKey(std::uint8_t network, std::span<const std::uint8_t, 8> key) = 0;
    virtual bool openChannel(std::uint8_t channel) = 0;
    virtual bool closeChannel(std::uint8_t channel) = 0;
    virtual bool requestMessage(std::uint8_t channel, std::uint8_t messageId) = 0;
    // bytes holds 8 bytes per packet.
    virtual bool sendBurst(std::uint8_t channel, std::span<const std::uint8_t> bytes) = 0;
};

struct LocalDate {
    int day, month, year;
};

class Environment {
public:
    virtual ~Environment() = default;
    // Milliseconds of a monotonic clock; differences are taken modulo 2^32.
    virtual std::uint32_t nowMs() = 0;
    // Waits while the vendor's thread may answer (the library lets go of its lock meanwhile).
    virtual void pause(int ms) = 0;
    // 0 .. 32767.
    virtual int random() = 0;
    virtual LocalDate today() = 0;
};

// The host's callback; events may be delivered later, but in order.
class HostEvents {
public:
    virtual ~HostEvents() = default;
    virtual void event(std::uint32_t deviceId, std::uint8_t kind) = 0;
};

// The profile folder and the pairing bytes of the devices met so far.
class PairingStore {
public:
    virtual ~PairingStore() = default;
    // The profile folder, below which each device's recordings go.
    virtual std::string recordingsDir() = 0;
    virtual bool isKnown(std::uint32_t deviceId) = 0;
    virtual void setPairingByte(std::uint32_t deviceId, std::uint8_t byte) = 0;
    virtual void setLastConnect(std::uint32_t deviceId) = 0;
};

} // namespace vd::antlink
