// The port probe: a worker thread opens and closes COM1..COM30 once each and tells a window what
// it found. Each notification is delivered on the window's thread as an event whose type is the
// message number; the worker waits until the window has handled it, so the window may read the
// tables while handling the "scan finished" event without a lock.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QThread>
#include <array>
#include <atomic>
#include <memory>

#include "device/port/my_com.h"

namespace vd::device {

// Message numbers of the notifications.
inline constexpr int kMsgScanFinished = 33278; // wParam 0, lParam 0: the tables are complete
inline constexpr int kMsgPortProbed = 33279;   // wParam port index, lParam a ProbeStatus

enum ProbeStatus {
    kProbeOpening = 0, // about to open the port
    kProbeOpened = 1,  // the port was opened
    kProbeAbsent = 2,  // no such port
    kProbeInUse = 3,   // the port exists but cannot be had (another program, or no permission)
    kProbeClosed = 8,  // the port was closed again (only after kProbeOpened)
};

// A notification from the probe to its window.
class TPortMessage : public QEvent {
public:
    TPortMessage(int message, int wParam, int lParam)
        : QEvent(QEvent::Type(message)), wParam_(wParam), lParam_(lParam) {}
    int wParam() const { return wParam_; }
    int lParam() const { return lParam_; }

private:
    int wParam_;
    int lParam_;
};

class TMyComChecker;

class TComCheckerThread : public QThread {
public:
    explicit TComCheckerThread(TMyComChecker& checker) : checker_(checker) {}

protected:
    void run() override;

private:
    TMyComChecker& checker_;
};

class TMyComChecker : public TMyCom {
public:
    // notifyWindow may be null: the scan then runs without telling anyone.
    TMyComChecker(QObject* notifyWindow, platform::PortTable ports);
    // Asks the worker to stop and waits for it; the worker gives up a pending notification when
    // asked, so the window's thread may call this.
    ~TMyComChecker() override;

    // Starts a scan on a new worker thread; false while a scan runs.
    bool Start();
    // Whether the port of index 0..29 exists (opened, or in use); busy receives whether it is in
    // use. Outside 0..29: false, and busy is left alone.
    bool PortStatus(int index, bool* busy = nullptr) const;
    // Whether the port of index 0..29 was refused for lack of rights (counted as in use).
    bool NoPermission(int index) const;
    int StepsDone() const { return stepsDone_; }

private:
    friend class TComCheckerThread;
    void scan();
    void probeCurrent();
    void send(int message, int wParam, int lParam);

    QPointer<QObject> notify_;
    std::array<unsigned char, platform::kPortCount> present_{};
    std::array<unsigned char, platform::kPortCount> busy_{};
    std::array<unsigned char, platform::kPortCount> noPermission_{};
    int stepsDone_ = 0;
    std::atomic<bool> stop_{false};
    // Cleared when the checker goes: notifications still queued are then dropped.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<TComCheckerThread> worker_;
};

} // namespace vd::device
