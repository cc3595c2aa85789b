// The main window's commands that call the system's libraries: VX import and service, TAV5
// settings and TAV5 firmware.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

#include "platform/library_exports.h"
#include "shell/ui/language_setup.h"
#include "shell/ui/main_form.h"
#include "views/ui_text.h"
#include "vx/ui/vx_data_win.h"

namespace vd::shell {

namespace {

const char* const kVxLibName = "ZirkoVXImport.dll";
const char* const kSetupLibName = "ZirkoTAV5Setup.dll";
const char* const kFlashLibName = "ZirkoFirmFlash.dll";

// The text a library left in a result buffer; the last byte is forced to end it.
template <std::size_t N> QString resultPath(std::array<char, N>& buffer) {
    buffer.back() = '\0';
    return QString::fromLocal8Bit(buffer.data());
}

} // namespace

void TMainForm::libraryError(const char* dllName) {
    message(QMessageBox::Critical, QString(), QString(VdText::tr("Invalid function call in %1")).arg(dllName),
            QMessageBox::Ok);
}

platform::HostRect TMainForm::hostRect() const {
    const QRect g = frameGeometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

const platform::Library* TMainForm::vxLib() {
    if (!vxLib_) {
        platform::Library lib(programDir_.toStdString(), kVxLibName);
        if (!lib.loaded())
            return nullptr;
        vxLib_ = std::move(lib);
    }
    return &*vxLib_;
}

void TMainForm::importVX() {
    const platform::Library* lib = vxLib();
    if (!lib)
        return;
    auto importFn = lib->function<platform::ImportVXFn>("ImportVX");
    if (!importFn)
        return libraryError(kVxLibName);
    // The VX data window's question comes before anything changes, so that its "No" keeps
    // everything. A window showing the archive the import adds to needs no question: it shows
    // the same rides and the new ones afterwards.
    vx::TVX2007DataWin* win = firstVx();
    const QFileInfo target(QDir(dataFolder()).filePath("Connect.daz"));
    const bool showsTarget = win && win->HasData() &&
                             QFileInfo(win->FileName()).absoluteFilePath() ==
                                 target.absoluteFilePath();
    if (win && win->HasData() && !showsTarget && !replaceDataConfirmed())
        return;
    std::array<char, 500> buffer{};
    const QByteArray folder = QDir::toNativeSeparators(dataFolder()).toLocal8Bit();
    if (importFn(static_cast<QWidget*>(this), folder.constData(), buffer.data(), hostRect(),
                 importLanguageNumber(sessionLanguage())) == 0)
        return;
    const QString archive = resultPath(buffer);
    if (!archive.isEmpty() && QFileInfo::exists(archive)) {
        vxReplaceAsked_ = true;
        OpenByContent(archive, QString(), -1);
        vxReplaceAsked_ = false;
    }
}

void TMainForm::mnuVXServClick() {
    const platform::Library* lib = vxLib();
    if (!lib)
        return;
    auto connectFn = lib->function<platform::ConnectToVXFn>("ConnectToVX");
    if (!connectFn)
        return libraryError(kVxLibName);
    std::array<char, 1000> buffer{};
    const QByteArray folder = QDir::toNativeSeparators(dataFolder()).toLocal8Bit();
    if (connectFn(static_cast<QWidget*>(this), folder.constData(), buffer.data(), hostRect(),
                  importLanguageNumber(sessionLanguage())) == 0)
        return;
    const QString recording = resultPath(buffer);
    if (recording.isEmpty() || !QFileInfo::exists(recording))
        return;
    auto convertFn = lib->function<platform::ConvertVXFileToTxtFileFn>("ConvertVXFileToTxtFile");
    if (!convertFn)
        return libraryError(kVxLibName);
    convertFn(recording.toLocal8Bit().constData(), "", 1);

    const QFileInfo info(recording);
    const QString text = info.dir().filePath(info.completeBaseName() + ".txt");
    if (!QFileInfo::exists(text))
        return;
    OpenByContent(text, QString(), -1);
    // The download's files are not kept: the tour window holds the tour now. Only the two
    // files of this download go, and their folder when nothing else is left in it.
    QFile::remove(text);
    QFile::remove(recording);
    info.dir().rmdir(info.absolutePath());
}

void TMainForm::mnuTAV5ServClick() {
    platform::Library lib(programDir_.toStdString(), kSetupLibName);
    if (!lib.loaded())
        return;
    auto setupFn = lib.function<platform::SetupTAV5Fn>("SetupTAV5");
    if (!setupFn)
        return libraryError(kSetupLibName);
    std::int32_t language = setupLanguageNumber(sessionLanguage());
    const QByteArray folder = QDir::toNativeSeparators(iniDir_).toLocal8Bit();
    setupFn(static_cast<QWidget*>(this), settings_.Baud, std::int16_t(settings_.ComPort),
            folder.constData(), hostRect(), &language);
}

void TMainForm::FileTAV5ProFwUpdateClick() {
    platform::Library lib(programDir_.toStdString(), kFlashLibName);
    if (!lib.loaded()) {
        message(QMessageBox::Critical, QString(), VdText::tr("DLL Load Error"), QMessageBox::Ok);
        return;
    }
    // The flasher's open dialog starts here (or where the user last was); the program's folder
    // is read-only once installed.
    const QByteArray folder = QDir::toNativeSeparators(dataDir_).toLocal8Bit();
    const platform::HostRect rect = hostRect();
    const auto language = std::uint8_t(flasherLanguageNumber(sessionLanguage()));
    if (settings_.ComPort == -1) {
        auto updateFn = lib.function<platform::UpdateTav5ViaUSBFn>("UpdateTav5ViaUSB");
        if (!updateFn)
            return libraryError(kFlashLibName);
        updateFn(static_cast<QWidget*>(this), folder.constData(), "", &rect, language, settings_.Baud);
    } else {
        auto updateFn = lib.function<platform::UpdateTav5Fn>("UpdateTav5");
        if (!updateFn)
            return libraryError(kFlashLibName);
        updateFn(static_cast<QWidget*>(this), folder.constData(), settings_.ComPort, &rect, language,
                 settings_.Baud);
    }
}

} // namespace vd::shell
