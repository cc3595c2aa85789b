// The main window's device memory commands: the download of the connect flow with its backup
// copy, raw-data files opened by content, and saving and printing a device memory window.
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "device/ui/device_reader.h"
#include "device/ui/tav_data_win.h"
#include "shell/ui/device_dlg.h"
#include "shell/ui/file_filter.h"
#include "shell/ui/main_form.h"
#include "shell/ui/mdi_client.h"
#include "shell/ui/screen_fit.h"
#include "views/child_tour.h"
#include "views/ui_text.h"

namespace vd::shell {

namespace {

constexpr int kRawFilterIndex = 1;
constexpr int kDeviceWidth = 400;
constexpr int kDeviceHeightLess = 61;

// addSubWindow makes the QMdiSubWindow the parent of the widget inside, so the frame is one step
// up; the result is null for a widget without such a frame.
QMdiSubWindow* subWindowOf(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

} // namespace

device::TTAVDataWin* TMainForm::deviceOf(QWidget* w) const {
    return mdiChild<device::TTAVDataWin>(w);
}

device::TTAVDataWin* TMainForm::activeDevice() const {
    return deviceOf(activeChild());
}

device::TTAVDataWin* TMainForm::firstDevice() const {
    return firstMdiChild<device::TTAVDataWin>(*mdi_);
}

// The window is made hidden and without data; the caller loads it, then activates it, or removes
// it with dropDevice when that fails.
device::TTAVDataWin* TMainForm::newDevice() {
    auto* win = new device::TTAVDataWin(*this, programDir_);
    QMdiSubWindow* sub = addChildWindow(*mdi_, win);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    // At a viewport height of 700 the window gets 700 - 61 = 639; at 100 the difference of 39 is
    // raised to 61.
    fitInArea(sub, QRect(0, 0, kDeviceWidth,
                         std::max(kDeviceHeightLess, mdi_->viewport()->height() - kDeviceHeightLess)));
    connect(win, &device::TTAVDataWin::tourOpened, this, &TMainForm::placeTour);
    // With win as the context object Qt drops the connection when the window is destroyed, so the
    // lambda cannot run on a deleted window.
    connect(this, &TMainForm::optionsChanged, win, [win](bool unitsChanged, bool) {
        if (unitsChanged)
            win->refresh();
    });
    return win;
}

// Deleting the frame deletes the window it holds as well, so win must not be used after this call.
void TMainForm::dropDevice(device::TTAVDataWin* win) {
    delete subWindowOf(win);
}

// Only Yes returns true; No, Cancel and closing the box keep the data.
bool TMainForm::replaceDataConfirmed() {
    return message(QMessageBox::Warning, VdText::tr("Achtung"),
                   VdText::tr("Es sind bereits Daten geladen. Diese Daten werden nach dem\n"
                   "Vorgang gelöscht.\nMöchten Sie den Vorgang fortsetzen?"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) == QMessageBox::Yes;
}

void TMainForm::openRawFile(const QString& path) {
    device::TTAVDataWin* win = firstDevice();
    if (win) {
        if (win->HasData() && !replaceDataConfirmed())
            return;
        if (win->load(path))
            mdi_->setActiveSubWindow(subWindowOf(win));
        return;
    }
    win = newDevice();
    if (win->load(path))
        mdi_->setActiveSubWindow(subWindowOf(win));
    else
        dropDevice(win);
}

void TMainForm::download(int deviceChoice) {
    const int family =
        deviceChoice == TDeviceDlg::kTav5 ? device::kReaderTav5 : device::kReaderTav4Family;
    const QString rawFile = QDir(dataFolder()).filePath(device::kDownloadFileName);
    device::TTAVDataWin* win = firstDevice();
    if (win && win->HasData()) {
        if (!replaceDataConfirmed())
            return;
        // A failed download leaves the window with the data it had.
        if (!win->download(settings_.ComPort, family) || !win->load(rawFile))
            return;
    } else {
        win = newDevice();
        // The order counts: || stops at a failed download, so a file left by an earlier download
        // is not loaded as if it were new.
        if (!win->download(settings_.ComPort, family) || !win->load(rawFile)) {
            dropDevice(win);
            return;
        }
    }
    mdi_->setActiveSubWindow(subWindowOf(win));
    // Reached only after download and load have both succeeded. QDir::filePath returns an absolute
    // BackupName unchanged, so the copy can then lie outside the data folder.
    if ((settings_.Flags & kOptBackup) && !settings_.BackupName.empty())
        win->save(QDir(dataFolder()).filePath(QString::fromStdString(settings_.BackupName)), false);
}

bool TMainForm::saveDeviceAs(device::TTAVDataWin* win) {
    const QString target = askSaveName(this, VdText::tr("Rohdaten speichern unter"), dataFolder(), "dat",
                                       VdText::tr(kRawSaveFilter), kRawFilterIndex);
    // An empty target counts as a cancelled dialog: save is skipped and the caller gets false.
    saveConfirmed_ = !target.isEmpty();
    // A write that failed counts as not saved, so that closing keeps the window.
    if (saveConfirmed_)
        saveConfirmed_ = win->save(target, true);
    windowListDirty_ = true;
    return saveConfirmed_;
}


} // namespace vd::shell
