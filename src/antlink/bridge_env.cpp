/*
 * Gives the link core its time, random numbers and stored settings, and a lock that holds back
 * host events. BridgeLock notes the lock of the current thread in a thread-local pointer, so that
 * pause can let go of it from deep inside a call. Events raised meanwhile collect in a
 * thread-local list, which the outermost lock hands to the delivery function once it has unlocked.
 */
#include "antlink/bridge_env.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/app_paths.h"
#include "platform/ini.h"

#ifndef VELODAT_ANT_NETWORK_KEY
#define VELODAT_ANT_NETWORK_KEY "0000000000000000"
#endif

namespace vd::antlink {
namespace {

// The innermost BridgeLock of this thread, null when it holds none.
thread_local std::unique_lock<std::mutex>* tlsLock = nullptr;
// Events raised while this thread holds the lock. Plain data, so no thread-local destructor
// is left behind when the library is unloaded; one call into the link raises at most a few
// (a lost link: 6, then 9 when the channel is released).
struct PendingEvents {
    static constexpr std::size_t kMax = 32;
    std::pair<std::uint32_t, std::uint8_t> list[kMax];
    std::size_t count;
};
thread_local PendingEvents tlsEvents;
std::atomic<void (*)(std::uint32_t, std::uint8_t)> gDeliver{nullptr};

} // namespace

std::string defaultProfileDir() {
    return platform::homeDir() + "/VX2007/profile/";
}

// Separators may stand anywhere, as only the digits are counted. key is written after all checks,
// so it is unchanged when the result is false.
bool parseNetworkKey(const std::string& text, std::array<std::uint8_t, 8>& key) {
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (c != ' ' && c != ':' && c != ',')
            return false;
    }
    if (digits.size() != 16)
        return false;
    // Two digits make one byte: for i = 3 they are digits 6 and 7, and "0A" gives 10.
    for (std::size_t i = 0; i < 8; ++i)
        key[i] = std::uint8_t(std::stoul(digits.substr(2 * i, 2), nullptr, 16));
    return true;
}

std::array<std::uint8_t, 8> networkKeySetting() {
    std::array<std::uint8_t, 8> key{};
    platform::IniFile ini;
    ini.load(platform::runningIniPath());
    if (!parseNetworkKey(ini.get("ANT", "NETWORKKEY", VELODAT_ANT_NETWORK_KEY), key))
        parseNetworkKey(VELODAT_ANT_NETWORK_KEY, key);
    return key;
}

// A lock taken inside another remembers the outer one. The two must be on different mutexes, since
// one thread cannot take a std::mutex twice.
BridgeLock::BridgeLock(std::mutex& m) : lock_(m), outer_(tlsLock) {
    tlsLock = &lock_;
}

BridgeLock::~BridgeLock() {
    tlsLock = outer_;
    lock_.unlock();
    // An inner lock leaves the events for the outermost one.
    if (outer_)
        return;
    // The host may call back into the library from its event function: deliver unlocked.
    const PendingEvents events = tlsEvents;
    // Emptied before the first delivery, because a callback that calls into the library fills and
    // delivers this same list again.
    tlsEvents.count = 0;
    if (auto deliver = gDeliver.load())
        for (std::size_t i = 0; i < events.count; ++i)
            deliver(events.list[i].first, events.list[i].second);
}

// Other threads may enter and change the link meanwhile, so a caller must look at its state again
// afterwards.
void BridgeLock::pause(int ms) {
    if (tlsLock)
        tlsLock->unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (tlsLock)
        tlsLock->lock();
}

// An event beyond the 32 places is dropped.
void BridgeLock::queueEvent(std::uint32_t deviceId, std::uint8_t kind) {
    if (tlsEvents.count < PendingEvents::kMax)
        tlsEvents.list[tlsEvents.count++] = {deviceId, kind};
}

void BridgeLock::setDelivery(void (*deliver)(std::uint32_t, std::uint8_t)) {
    gDeliver = deliver;
}

BridgeEnvironment::BridgeEnvironment()
    : rng_(std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count())) {}

// The count wraps after about 49.7 days. Unsigned differences stay right across the wrap: 5 -
// 4294967290 gives 11.
std::uint32_t BridgeEnvironment::nowMs() {
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The result lies in 0 to 32767, the range the link's scaling of the pairing byte counts on.
int BridgeEnvironment::random() {
    return int(rng_() % 32768);
}

LocalDate BridgeEnvironment::today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // std::tm counts months from 0 and years from 1900, so 0 and 107 become 1 and 2007.
    return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

void RegistryPairings::writeDefaults() {
    // Only a missing key gets the default, so a folder stored earlier is kept.
    if (!store_.keyExists(kRegistryKey))
        store_.setString(kRegistryKey, kProfileDirValue, defaultProfileDir());
}

std::optional<std::string> RegistryPairings::profileDir() {
    return store_.getString(kRegistryKey, kProfileDirValue);
}

std::string RegistryPairings::recordingsDir() {
    return profileDir().value_or(defaultProfileDir());
}

// A pairing is a value named by the device id in decimal: device 1234 is known when the value
// "1234" exists.
bool RegistryPairings::isKnown(std::uint32_t deviceId) {
    return store_.valueExists(kRegistryKey, std::to_string(deviceId));
}

void RegistryPairings::setPairingByte(std::uint32_t deviceId, std::uint8_t byte) {
    store_.setNumber(kRegistryKey, std::to_string(deviceId), byte);
}

void RegistryPairings::setLastConnect(std::uint32_t deviceId) {
    store_.setNumber(kRegistryKey, kLastConnectValue, deviceId);
}

} // namespace vd::antlink
