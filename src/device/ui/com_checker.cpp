/*
 * Probes the serial ports from a worker thread, opening and closing them one after another, and
 * records in three tables which exist, are in use or were refused for lack of rights. Each step is
 * passed to the window through send(), which holds the worker until the window has handled it or a
 * stop is asked. The stop flag and the shared alive flag let the checker go while a notification
 * is still queued.
 */
#include "device/ui/com_checker.h"

#include <QCoreApplication>
#include <QSemaphore>

#include "platform/serial/tty_link.h"

namespace vd::device {

void TComCheckerThread::run() {
    checker_.scan();
}

TMyComChecker::TMyComChecker(QObject* notifyWindow, platform::PortTable ports)
    : TMyCom(std::move(ports)), notify_(notifyWindow) {}

TMyComChecker::~TMyComChecker() {
    *alive_ = false;
    // alive_ is cleared first, so a notification still queued finds the checker gone. The port is
    // closed after the wait, when the worker can no longer be using it.
    if (worker_) {
        stop_ = true;
        // The worker tests the request between two ports and while a notification waits, and
        // opens never block, so it ends soon; it must not be freed while it still runs.
        worker_->wait();
    }
    Close();
}

bool TMyComChecker::Start() {
    if (worker_ && worker_->isRunning())
        return false;
    worker_.reset();
    stop_ = false;
    worker_ = std::make_unique<TComCheckerThread>(*this);
    worker_->setObjectName(QStringLiteral("TComCheckerThread"));
    worker_->start(QThread::NormalPriority);
    return true;
}

bool TMyComChecker::PortStatus(int index, bool* busy) const {
    if (index < 0 || index >= platform::kPortCount)
        return false;
    if (busy)
        *busy = busy_[std::size_t(index)] != 0;
    return present_[std::size_t(index)] != 0;
}

bool TMyComChecker::NoPermission(int index) const {
    return index >= 0 && index < platform::kPortCount && noPermission_[std::size_t(index)] != 0;
}

void TMyComChecker::send(int message, int wParam, int lParam) {
    QObject* target = notify_.data();
    if (!target || stop_)
        return;
    // Delivered on the window's thread; the semaphore outlives a worker that stopped waiting.
    auto handled = std::make_shared<QSemaphore>();
    QPointer<QObject> guard(target);
    QMetaObject::invokeMethod(
        target,
        [guard, handled, alive = alive_, message, wParam, lParam] {
            if (guard && *alive) {
                TPortMessage event(message, wParam, lParam);
                QCoreApplication::sendEvent(guard.data(), &event);
            }
            // Released even when the event was dropped, or the worker would wait on for a window
            // that is gone.
            handled->release();
        },
        Qt::QueuedConnection);
    while (!handled->tryAcquire(1, 10))
        if (stop_)
            return;
}

void TMyComChecker::probeCurrent() {
    const int index = PortIndex();
    const auto at = std::size_t(index);
    send(kMsgPortProbed, index, kProbeOpening);
    if (OpenNoConfig()) {
        present_[at] = 1;
        send(kMsgPortProbed, index, kProbeOpened);
    } else {
        switch (platform::portStatusFromErrno(LastError())) {
        case platform::PortStatus::NotFound:
            present_[at] = 0;
            busy_[at] = 0;
            send(kMsgPortProbed, index, kProbeAbsent);
            break;
        case platform::PortStatus::InUse:
            present_[at] = 1;
            busy_[at] = 1;
            noPermission_[at] = platform::isPermissionError(LastError()) ? 1 : 0;
            send(kMsgPortProbed, index, kProbeInUse);
            break;
        // Other errors leave the entry at the zeros set by scan() and send nothing after
        // kProbeOpening.
        default:
            break;
        }
    }
    ++stepsDone_;
}

void TMyComChecker::scan() {
    present_.fill(0);
    busy_.fill(0);
    noPermission_.fill(0);
    stepsDone_ = 0;
    probeCurrent();
    // Starts at the current port index and wraps, so with 30 ports index 29 is followed by 0. The
    // stop test comes after Close(), so a stopped scan leaves no port open.
    for (;;) {
        if (Close())
            send(kMsgPortProbed, PortIndex(), kProbeClosed);
        if (stop_ || stepsDone_ == platform::kPortCount)
            break;
        SetPortIndex((PortIndex() + 1) % platform::kPortCount);
        probeCurrent();
    }
    // After a stop, send() returns at once and the window gets no finished message.
    send(kMsgScanFinished, 0, 0);
}

} // namespace vd::device
