// The main window's file commands: opening by content, Save, Save As and the connect flow.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "device/ui/fw_update_form.h"
#include "device/ui/tav_data_win.h"
#include "platform/last_folder.h"
#include "shell/ui/device_dlg.h"
#include "shell/ui/file_filter.h"
#include "shell/ui/main_form.h"
#include "shell/ui/mdi_client.h"
#include "shell/ui/screen_fit.h"
#include "views/child_tour.h"
#include "vx/ui/vx_data_win.h"
#include "views/ui_text.h"

namespace vd::shell {

namespace {

const char* const kOpenFilter =
    QT_TRANSLATE_NOOP("Velodat", "Rohdaten (*.dat)|*.dat|VX8.x Rohdaten (*.daz)|*.daz|Tour (*.tur)|*.tur|alle Dateien (*.*)|*.*");
const char* const kFirmwareFilter = QT_TRANSLATE_NOOP("Velodat", "Textdateien (*.txt)|*.txt|alle Dateien (*.*)|*.*");
const char* const kTav4ProFirmwareFolderKey = "TAV4PROFIRMWARE";
const char* const kTourFilter = QT_TRANSLATE_NOOP("Velodat", "Tour (*.tur)|*.tur|alle Dateien (*.*)|*.*");
constexpr int kTourFilterIndex = 3;

} // namespace

// The kind that fileKind reports picks the route. Only a VX text gets the caller's name and
// number; a tour file is opened with an empty name and -1 instead.
void TMainForm::OpenByContent(const QString& path, const QString& name, int number) {
    switch (fileKind(path.toStdString())) {
    case FileKind::Tour:
        openTour(path, QString(), -1);
        break;
    case FileKind::VxText:
        openTour(path, name, number);
        break;
    case FileKind::Raw:
        openRawFile(path);
        break;
    case FileKind::Zip:
        openVxArchive(path);
        break;
    case FileKind::None:
        unknownKind(path);
        break;
    }
}

void TMainForm::unknownKind(const QString& path) {
    const QFileInfo info(path);
    const QString what = info.isFile() && info.isReadable()
                             ? QString(VdText::tr("Die Datei %1 ist keine Datei, die Velodat kennt."))
                             : QString(VdText::tr("Die Datei %1 kann nicht gelesen werden."));
    message(QMessageBox::Warning, VdText::tr("Achtung"),
            what.arg(QDir::toNativeSeparators(path)) +
                VdText::tr("\n\nVelodat öffnet Touren (*.tur), Rohdaten der Geräte (*.dat), VX8.x Rohdaten "
                "(*.daz) und VX8.x Textdateien (*.txt); erkannt werden sie an ihrem Inhalt."),
            QMessageBox::Ok);
}

views::TChildTour* TMainForm::openTour(const QString& path, const QString& name, int number) {
    return placeTour(new views::TChildTour(*this, number, name, path));
}

// Takes over a finished tour window, either from openTour or from a device window's tourOpened
// signal, and puts it in a frame that deletes itself on close.
views::TChildTour* TMainForm::placeTour(views::TChildTour* tour) {
    QMdiSubWindow* sub = addChildWindow(*mdi_, tour);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A tour window takes most of the free area: its graphs want the room.
    const QSize area = mdi_->viewport()->size();
    // The new window is already in the list, hence the - 1. The product is taken first, then the
    // remainder: windows 1 to 5 start at 0, 24, 48, 72 and 96, and the sixth gives 120 % 120 = 0
    // again. Hidden sub-windows count too.
    const int offset = 24 * (int(mdi_->subWindowList().size()) - 1) % 120;
    // In a 1000 by 700 area the second window asks for 1000 - 40 - 24 = 936 by 636, which leaves
    // 40 free at the right and bottom; in a small area the lower bounds 720 and 480 apply.
    fitInArea(sub, QRect(offset, offset, std::max(720, area.width() - 40 - offset),
                         std::max(480, area.height() - 40 - offset)));
    sub->show();
    mdi_->setActiveSubWindow(sub);
    return tour;
}

void TMainForm::FileOpen() {
    const QString last = QString::fromStdString(settings_.OpenDir);
    QFileDialog dialog(this, VdText::tr("Öffnen"),
                       !last.isEmpty() && QFileInfo(last).isDir() ? last : dataFolder());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("dat");
    const QStringList filters = qtNameFilters(VdText::tr(kOpenFilter));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filterAt(filters, settings_.Filter));
    const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The filter is remembered even after Cancel, while the folder below is stored just for a
    // chosen file.
    settings_.Filter = filterIndex(filters, dialog.selectedNameFilter());
    if (!ok)
        return;
    const QString file = dialog.selectedFiles().first();
    settings_.OpenDir = QFileInfo(file).absolutePath().toStdString();
    openFile(file);
}

void TMainForm::openFile(const QString& path) {
    // std::erase matches whole strings, so the path is made absolute first, the form in which it
    // is also added.
    const QString file = QFileInfo(path).absoluteFilePath();
    // A path without a known kind leaves the list; OpenByContent still runs for it and leads to
    // the message in unknownKind.
    if (fileKind(file.toStdString()) == FileKind::None)
        std::erase(settings_.RecentFiles, file.toStdString());
    else
        addRecentFile(settings_, file.toStdString());
    OpenByContent(file, QString(), -1);
}

QString TMainForm::dataFolder() const {
    // A fresh account may have no documents folder yet.
    QDir().mkpath(dataDir_);
    return dataDir_;
}

void TMainForm::fillRecentMenu() {
    recentMenu_->clear();
    int n = 0;
    for (const std::string& file : settings_.RecentFiles) {
        const QString path = QString::fromStdString(file);
        // Entries begin with &1, &2 and so on, which makes the digit the access key; an & in a
        // path is doubled to show as itself. The path goes in with the last arg call, so a %1 in a
        // file name is not replaced.
        QAction* item = recentMenu_->addAction(
            QString("&%1 %2").arg(++n).arg(QDir::toNativeSeparators(path).replace('&', "&&")));
        connect(item, &QAction::triggered, this, [this, path] { openFile(path); });
    }
}

void TMainForm::FileSave() {
    if (device::TTAVDataWin* win = activeDevice()) {
        // Data still named unbenannt.dat goes through Save As, so that the user picks a name; data
        // with another name is saved under it.
        if (QFileInfo(win->FileName()).fileName() == "unbenannt.dat")
            FileSaveAs(win);
        else
            win->save(win->FileName(), true);
    } else if (views::TChildTour* tour = activeTour()) {
        // Tours from raw data, archives and VX text files have no tour file of their own yet.
        const QString suffix =
            QFileInfo(QString::fromStdString(tour->FileName())).suffix().toUpper();
        // The suffix was put in upper case, so ride.dat and RIDE.DAT both lead to Save As, as does
        // a name without a suffix; ride.tur is saved under its own name.
        if (suffix.isEmpty() || suffix == "DAT" || suffix == "DAZ" || suffix == "TXT")
            FileSaveAs(tour);
        else
            tour->saveAs(QString::fromStdString(tour->FileName()));
    }
    windowListDirty_ = true;
}

// With a sender that window is saved even if another is active; with null the active window is
// taken. Device and VX windows go to their own save methods, and what remains must be a tour, else
// the result is false.
bool TMainForm::FileSaveAs(QWidget* sender) {
    if (device::TTAVDataWin* win = sender ? deviceOf(sender) : activeDevice())
        return saveDeviceAs(win);
    if (vx::TVX2007DataWin* win = sender ? vxOf(sender) : activeVx())
        return saveVxAs(win);
    views::TChildTour* tour = sender ? tourOf(sender) : activeTour();
    if (!tour)
        return false;
    const QString target =
        askSaveName(this, VdText::tr("Tour speichern unter"), dataFolder(), "tur", VdText::tr(kTourFilter), kTourFilterIndex);
    saveConfirmed_ = !target.isEmpty();
    // A save that failed counts as not done, so that closing keeps the unsaved tour.
    if (saveConfirmed_)
        saveConfirmed_ = tour->saveAs(target);
    windowListDirty_ = true;
    return saveConfirmed_;
}

// DeviceMode 0 means TAV5, 2 means VX8 and 3 asks each time; other values keep the preset TAV4
// family. An accepted answer is stored in AskDevice, which is handed to the dialog the next time.
void TMainForm::FileConnect() {
    int choice = TDeviceDlg::kTav4Family;
    switch (settings_.DeviceMode) {
    case 0:
        choice = TDeviceDlg::kTav5;
        break;
    case 2:
        choice = TDeviceDlg::kVx8;
        break;
    case 3: {
        TDeviceDlg dialog(settings_.AskDevice, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        settings_.AskDevice = dialog.selectedDevice();
        choice = settings_.AskDevice;
        break;
    }
    default:
        break;
    }
    if (choice == TDeviceDlg::kVx8)
        importVX();
    else
        download(choice);
}

void TMainForm::FileTAV4ProFwUpdateClick() {
    // The program's folder is read-only once installed: start in the data folder, then where
    // the user last took a firmware file from.
    const QString start = QFile::decodeName(QByteArray::fromStdString(platform::lastFolder(
        kTav4ProFirmwareFolderKey, QFile::encodeName(dataDir_).toStdString())));
    QFileDialog dialog(this, VdText::tr("Firmwaredaten aus Datei laden"), start);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("txt");
    dialog.setNameFilters(qtNameFilters(VdText::tr(kFirmwareFilter)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Paths cross into the platform functions as bytes in the file system's encoding, so
    // encodeName here pairs with decodeName above.
    platform::rememberFolder(kTav4ProFirmwareFolderKey,
                             QFile::encodeName(dialog.selectedFiles().first()).toStdString());
    device::TFormFwUpdate form(this, programDir_);
    form.load(dialog.selectedFiles().first());
    form.setPort(settings_.ComPort);
    form.exec();
}

} // namespace vd::shell
