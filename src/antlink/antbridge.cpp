// libantbridge.so: the exports over one process-wide ANT link.
#include "antlink/antbridge.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "antlink/bridge_env.h"
#include "antlink/core/ant_link.h"
#include "antlink/vendor_binding.h"
#include "platform/library.h"

using namespace vd::antlink;

namespace {

constexpr std::uint32_t kStickBaud = 57600;
// The stick settles after opening before it takes the network key.
constexpr int kStartPauseMs = 500;
constexpr std::size_t kMaxProfilePath = 260;

// link is declared after the four objects it is built on, so that they are constructed before it
// and destroyed after it.
struct Module {
    std::mutex mutex;
    VendorBinding vendor;
    BridgeEnvironment env;
    QueuedHostEvents events;
    RegistryPairings pairings;
    AntLink link{vendor, env, events, pairings};
    std::atomic<AntHostCallback> callback{nullptr};
    bool initialised = false;

    // The library is unloaded or the process ends with the stick open: release it as
    // DLL_close does, before anything the vendor's threads use goes.
    ~Module() { close(); }

    // Stops the link under the lock, closes the vendor's side without it, then takes it again to
    // unbind. Without an initialised link it does nothing.
    void close() {
        {
            BridgeLock lock(mutex);
            if (!initialised)
                return;
            link.stop();
        }
        // The vendor's threads end here; they may need the lock to finish a call.
        vendor.close();
        BridgeLock lock(mutex);
        // Only now, since the vendor's threads run code of the library that is let go here.
        vendor.unbind();
        initialised = false;
    }
};

// Built on first use and destroyed when the library goes, which runs the close in the destructor.
Module& module() {
    static Module m;
    return m;
}

// Runs on the thread that raised the event, after its outermost lock is gone. Without a callback
// the event is dropped.
void deliver(std::uint32_t deviceId, std::uint8_t kind) {
    if (AntHostCallback cb = module().callback.load())
        cb(deviceId, kind);
}

// The content of the response is already in the link's buffer assigned in DLL_init, so only the
// message id is passed. A call that waits in a pause has let go of the lock; that is how this
// response gets in and ends the wait.
std::int32_t onResponse(std::uint8_t, std::uint8_t messageId) {
    BridgeLock lock(module().mutex);
    module().link.onResponse(messageId);
    return 1;
}

// The link may make vendor calls of its own from here and wait for their responses, so responses
// must come on another thread than events.
std::int32_t onChannelEvent(std::uint8_t channel, std::uint8_t event) {
    BridgeLock lock(module().mutex);
    module().link.onChannelEvent(channel, event);
    return 1;
}

} // namespace

std::uint8_t DLL_init(AntHostCallback callback, std::uint8_t* sharedBuffer) {
    Module& m = module();
    BridgeLock lock(m.mutex);
    if (m.initialised)
        return kAlreadyInit;
    if (!m.vendor.bind(vd::platform::programDir()))
        return kVendorMissing;
    m.pairings.writeDefaults();
    m.callback = callback;
    BridgeLock::setDelivery(deliver);
    if (!m.vendor.init(0, kStickBaud)) {
        // Nothing stays bound after a failure, so DLL_init can be called again.
        m.vendor.unbind();
        return kStickFailed;
    }
    // The functions are assigned before link.start, which sends the network key and waits for its
    // response.
    m.vendor.assignResponseFunction(onResponse, m.link.responseBuffer());
    for (int ch = 0; ch < kChannels; ++ch)
        m.vendor.assignChannelEventFunction(std::uint8_t(ch), onChannelEvent,
                                            m.link.receiveBuffer(ch));
    m.env.pause(kStartPauseMs);
    m.link.start(sharedBuffer, networkKeySetting());
    m.initialised = true;
    return kDone;
}

void DLL_close() {
    module().close();
}

// Holds the lock for the whole call except during the link's pauses, as the requests below do.
// Events raised on this thread reach the host before the function returns.
std::uint8_t pairing_request(std::int32_t) {
    BridgeLock lock(module().mutex);
    return module().link.pairingRequest();
}

std::uint8_t request_record_number(std::uint32_t deviceId) {
    BridgeLock lock(module().mutex);
    return module().link.requestRecordNumber(deviceId);
}

std::uint8_t request_file_header(std::uint32_t deviceId, std::uint16_t index,
                                 FileHeader* header) {
    BridgeLock lock(module().mutex);
    return module().link.requestFileHeader(deviceId, index, header);
}

std::uint8_t request_file(std::uint32_t deviceId, std::uint16_t index) {
    BridgeLock lock(module().mutex);
    return module().link.requestFile(deviceId, index);
}

std::uint8_t delete_all_file(std::uint32_t deviceId) {
    BridgeLock lock(module().mutex);
    return module().link.deleteAllFile(deviceId);
}

std::uint8_t transfer_setting(std::uint32_t deviceId, SettingsRecord* settings) {
    BridgeLock lock(module().mutex);
    return module().link.transferSetting(deviceId, settings);
}

std::uint8_t end_comm(std::uint32_t deviceId) {
    BridgeLock lock(module().mutex);
    return module().link.endComm(deviceId);
}

std::int32_t change_profile_path(const char* folder) {
    if (!folder)
        return 0;
    // Reads no further than 260 characters, even without a terminator. The slash is added after
    // the cut, so the stored text can have 261.
    std::string path(folder, strnlen(folder, kMaxProfilePath));
    if (path.empty() || path.back() != '/')
        path += '/';
    BridgeLock lock(module().mutex);
    return module().pairings.store().setString(kRegistryKey, kProfileDirValue, path) ? 1 : 0;
}

std::int32_t get_profile_path(char* buffer, std::int32_t length) {
    if (!buffer || length < 0)
        return 0;
    std::optional<std::string> path;
    {
        // Only the lookup needs the lock; the copy below works on the local string.
        BridgeLock lock(module().mutex);
        path = module().pairings.profileDir();
    }
    if (!path)
        return 0;
    // For the folder "/a/b/" a length of 6 gives the text and its terminator, 5 the text alone,
    // and 3 only "/a/".
    const std::size_t n = std::min(path->size(), std::size_t(length));
    std::memcpy(buffer, path->data(), n);
    // A value that fills the length gets no terminator.
    if (n < std::size_t(length))
        buffer[n] = '\0';
    return 1;
}

std::uint16_t file_percentage(std::uint32_t deviceId) {
    BridgeLock lock(module().mutex);
    return module().link.filePercentage(deviceId);
}
