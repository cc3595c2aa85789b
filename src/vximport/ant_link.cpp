#include "vximport/ant_link.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vx/core/vx_files.h"

namespace vd::vximport::antmodule {
namespace {

std::int32_t onAntEvent(std::uint32_t deviceId, std::uint8_t kind);

struct Module;
Module& module();

// The link library's exports, as the session calls them.
class ExportCalls : public LinkCalls {
public:
    explicit ExportCalls(std::uint8_t* shared) : shared_(shared) {}
    std::uint8_t init() override { return DLL_init(&onAntEvent, shared_); }
    void close() override { DLL_close(); }
    std::uint8_t pairingRequest() override { return pairing_request(0); }

private:
    std::uint8_t* shared_;
};

// The link thread: jobs in the order posted.
class LinkThread {
public:
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable())
                thread_ = std::thread(&LinkThread::run, this);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    // Runs the job under way to its end and drops those still waiting.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        cv_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                if (stopping_)
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

struct Module {
    // The link library's own state is made before this module's, so that it is destroyed after
    // it: the link thread has ended before the link it calls goes.
    bool linkStateFirst = (file_percentage(0), true);
    // Written by the link's thread before it calls back; read in the callback.
    std::array<std::uint8_t, antlink::kSharedBufferSize> shared{};
    antlink::FileHeader header{};
    ExportCalls calls{shared.data()};
    LinkSession session{calls};
    LinkThread thread;
    // Guards receiver and handler between the window's thread and the link's threads.
    std::mutex mutex;
    QObject* receiver = nullptr;
    std::function<void(const AntEvent&)> handler;
    std::vector<std::string> folders;

    ~Module() {
        thread.stop();
        if (session.isOpen()) {
            // The link's own thread may still be delivering its last answers.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            session.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        }
        std::error_code ec;
        for (const std::string& folder : folders)
            std::filesystem::remove_all(folder, ec);
    }
};

Module& module() {
    // Destroyed when the process ends (the library is never unmapped), before the link
    // library it depends on.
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
    deliver(e);
    return 0;
}

} // namespace

std::uint8_t init() {
    auto result = std::make_shared<std::atomic<int>>(-1);
    post([result] { *result = module().session.open(); });
    // DLL_init waits for the stick to settle: the caller's events go on meanwhile.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (*result >= 0)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return std::uint8_t(result->load());
}

void post(std::function<void()> job) { module().thread.post(std::move(job)); }

void deliver(const AntEvent& e) {
    Module& m = module();
    std::lock_guard<std::mutex> lock(m.mutex);
    if (!m.receiver)
        return;
    // Queued: the handler runs on the receiver's thread, and not at all once the receiver is
    // gone.
    QMetaObject::invokeMethod(
        m.receiver, [handler = m.handler, e] { handler(e); }, Qt::QueuedConnection);
}

LinkSession& session() { return module().session; }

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
