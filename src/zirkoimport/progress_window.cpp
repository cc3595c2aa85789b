/*
 * Drives a block download from a local event loop under a modal progress dialog. Arriving bytes, a
 * 20 ms timer and one initial shot all call the same step, which moves the download on and copies
 * the host's block counts into the dialog. The loop ends when the download stops or the user
 * cancels.
 */
#include "progress_window.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace vd::platform {

bool runWithProgress(device::BlockDownload& download, const device::BlockHost& host, void* owner,
                     const HostRect* bounds, int lineFd) {
    QProgressDialog dialog(QStringLiteral("Gerätespeicher wird gelesen …"),
                           QStringLiteral("Abbrechen"), 0, 1, static_cast<QWidget*>(owner));
    dialog.setWindowTitle(QStringLiteral("Datenübertragung"));
    dialog.setWindowModality(Qt::ApplicationModal);
    // Reaching the maximum must neither close nor reset the dialog, as the loop alone decides when
    // it goes.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    if (!owner && bounds) {
        const QRect host(QPoint(bounds->left, bounds->top), QPoint(bounds->right, bounds->bottom));
        dialog.adjustSize();
        dialog.move(host.center() - dialog.rect().center());
    }

    QEventLoop loop;
    bool cancelled = false;
    bool stepping = false; // setValue() on a modal dialog runs the event loop, which may call back
    auto step = [&] {
        if (cancelled || stepping)
            return;
        // Clears stepping on every way out of the step, so a nested call returns at once but the
        // next one runs.
        const QScopedValueRollback<bool> guard(stepping, true);
        if (dialog.wasCanceled()) { // closed by the window manager or reset from outside
            cancelled = true;
            loop.quit();
            return;
        }
        if (!download.step(0)) {
            loop.quit();
            return;
        }
        if (host.blocksTotal() > 0) {
            dialog.setMaximum(int(host.blocksTotal()));
            dialog.setValue(int(host.blocksDone()));
        }
    };
    QSocketNotifier bytesArrived(lineFd, QSocketNotifier::Read);
    QObject::connect(&bytesArrived, &QSocketNotifier::activated, &loop, step);
    QTimer deadlines;
    QObject::connect(&deadlines, &QTimer::timeout, &loop, step);
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    deadlines.start(20);
    dialog.show();
    QTimer::singleShot(0, &loop, step);
    loop.exec();
    // The loop also ends when the download fails, so the host's state must confirm success.
    return !cancelled && host.state() == device::BlockHost::State::Done;
}

} // namespace vd::platform
