#include "vximport/ant_link.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "vx/core/vx_files.h"

namespace vd::vximport::antmodule {
namespace {

struct Module {
    bool initialised = false;
    // Written by the link's thread before it calls back; read in the callback.
    std::array<std::uint8_t, antlink::kSharedBufferSize> shared{};
    antlink::FileHeader header{};
    // Guards receiver and handler between the window's thread and the link's thread.
    std::mutex mutex;
    QObject* receiver = nullptr;
    std::function<void(const AntEvent&)> handler;
    std::vector<std::string> folders;

    ~Module() {
        if (initialised) {
            // The link's own thread may still be delivering its last answers.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            DLL_close();
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        }
        std::error_code ec;
        for (const std::string& folder : folders)
            std::filesystem::remove_all(folder, ec);
    }
};

Module& module() {
    // Destroyed when the library is unloaded, before the link library it depends on.
    static Module m;
    return m;
}

std::uint16_t u16le(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Runs on the link's thread.
std::int32_t onAntEvent(std::uint32_t deviceId, std::uint8_t kind) {
    Module& m = module();
    AntEvent e;
    e.deviceId = deviceId;
    e.kind = kind;
    if (kind == antlink::kEventRecordCount)
        e.count = u16le(m.shared.data());
    if (kind == antlink::kEventFileHeader)
        e.header = m.header;
    if (kind == antlink::kEventFileDone) {
        const auto* name = reinterpret_cast<const char*>(m.shared.data());
        e.fileName.assign(name, strnlen(name, m.shared.size()));
    }
    std::lock_guard<std::mutex> lock(m.mutex);
    if (!m.receiver)
        return 0;
    // Queued: the handler runs on the receiver's thread, and not at all once the receiver is
    // gone.
    QMetaObject::invokeMethod(
        m.receiver, [handler = m.handler, e] { handler(e); }, Qt::QueuedConnection);
    return 0;
}

} // namespace

std::uint8_t init() {
    Module& m = module();
    if (m.initialised)
        return antlink::kDone;
    const std::uint8_t result = DLL_init(&onAntEvent, m.shared.data());
    m.initialised = result == antlink::kDone;
    return result;
}

void setReceiver(QObject* receiver, std::function<void(const AntEvent&)> handler) {
    Module& m = module();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.receiver = receiver;
    m.handler = std::move(handler);
}

void releaseReceiver(QObject* receiver) {
    Module& m = module();
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.receiver != receiver)
        return;
    m.receiver = nullptr;
    m.handler = nullptr;
}

antlink::FileHeader* headerRecord() { return &module().header; }

std::string newDownloadFolder() {
    std::string folder;
    if (vx::makePrivateTempFolder(folder) != Status::Ok)
        return {};
    folder += '/';
    module().folders.push_back(folder);
    // The link keeps at most 260 characters of a profile folder.
    std::array<char, 2049> stored{};
    const bool same = get_profile_path(stored.data(), 2048) == 1 && folder == stored.data();
    if (folder.size() > 260 || (!same && change_profile_path(folder.c_str()) != 1)) {
        removeDownloadFolder(folder);
        return {};
    }
    return folder;
}

void removeDownloadFolder(const std::string& folder) {
    Module& m = module();
    const auto it = std::find(m.folders.begin(), m.folders.end(), folder);
    if (it == m.folders.end())
        return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    m.folders.erase(it);
}

} // namespace vd::vximport::antmodule
