// The library's side of the link core: clock, pauses that let go of the library's lock,
// random numbers, the registry store of the profile folder and pairings, the network key
// setting, and host events handed on once the lock is free.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "antlink/core/link_env.h"
#include "platform/registry_store.h"

namespace vd::antlink {

inline constexpr const char* kRegistryKey = "Software\\VX2007";
inline constexpr const char* kProfileDirValue = "profile_dir";
inline constexpr const char* kLastConnectValue = "LastConnect";

// Folder of the recordings when none is stored: VX2007/profile/ in the home folder.
std::string defaultProfileDir();

// The network key: the "NETWORKKEY" key of section "ANT" in the settings file, 16 hex digits
// (blanks, ':' and ',' between them allowed); the deployment's default otherwise.
std::array<std::uint8_t, 8> networkKeySetting();
// The key from text; false when it is not 8 bytes of hex digits.
bool parseNetworkKey(const std::string& text, std::array<std::uint8_t, 8>& key);

// Serialises every entry into the library: the vendor's threads and the host's.
class BridgeLock {
public:
    explicit BridgeLock(std::mutex& m);
    ~BridgeLock();
    BridgeLock(const BridgeLock&) = delete;
    BridgeLock& operator=(const BridgeLock&) = delete;

    // Lets go of the lock held by this thread for ms, then takes it again.
    static void pause(int ms);
    // Queues a host event of this thread; it is delivered when its outermost lock goes.
    static void queueEvent(std::uint32_t deviceId, std::uint8_t kind);
    // Where events go; set by DLL_init.
    static void setDelivery(void (*deliver)(std::uint32_t, std::uint8_t));

private:
    std::unique_lock<std::mutex> lock_;
    std::unique_lock<std::mutex>* outer_;
};

class BridgeEnvironment : public Environment {
public:
    BridgeEnvironment();
    std::uint32_t nowMs() override;
    void pause(int ms) override { BridgeLock::pause(ms); }
    int random() override;
    LocalDate today() override;

private:
    std::minstd_rand rng_;
};

class QueuedHostEvents : public HostEvents {
public:
    void event(std::uint32_t deviceId, std::uint8_t kind) override {
        BridgeLock::queueEvent(deviceId, kind);
    }
};

class RegistryPairings : public PairingStore {
public:
    // Writes the default profile folder when the key does not exist yet.
    void writeDefaults();
    // The stored profile folder; nothing when it is missing.
    std::optional<std::string> profileDir();
    std::string recordingsDir() override;
    bool isKnown(std::uint32_t deviceId) override;
    void setPairingByte(std::uint32_t deviceId, std::uint8_t byte) override;
    void setLastConnect(std::uint32_t deviceId) override;

    platform::RegistryStore& store() { return store_; }

private:
    platform::RegistryStore store_;
};

} // namespace vd::antlink
