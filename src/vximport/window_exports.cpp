// The two window exports: the service window (ConnectToVX) and the import window (ImportVX)
// with the packing of the downloaded recordings into "Connect.daz".
#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstring>
#include <filesystem>
#include <string>

#include "vximport/core/downloads.h"
#include "vximport/core/import_texts.h"
#include "vximport/explorer_form.h"
#include "vximport/exports.h"
#include "vximport/import_form.h"

using namespace vd::vximport;
namespace fs = std::filesystem;

namespace {

// Library windows need the host's application object.
bool hostHasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

bool copyResult(char* buffer, const std::string& path) {
    if (!buffer || path.empty() || path.size() > kMaxPath)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

void warn(QWidget* owner, int language, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(importText(txImportCaption, language)),
                    QString::fromStdString(text), QMessageBox::Ok, owner);
    box.exec();
}

// The given folder when it exists, else the user's documents folder.
std::string archiveFolder(const char* target) {
    std::error_code ec;
    if (target && *target && fs::is_directory(target, ec))
        return target;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

// Packs the import's recordings into the archive; the archive's path on success.
std::string packImport(const TFormTImport& form, const char* target, QWidget* owner,
                       int language) {
    const std::string archive = (fs::path(archiveFolder(target)) / "Connect.daz").string();
    const std::string source = fs::path(form.lastPath()).parent_path().string();
    if (archive.size() > kMaxPath || source.empty() ||
        packRecordings(source, archive) != vd::Status::Ok) {
        warn(owner, language, importText(txArchiveFailed, language, archive));
        return {};
    }
    return archive;
}

} // namespace

std::int32_t ConnectToVX(void* owner, const char*, char* result, vd::platform::HostRect host,
                         std::int32_t language) {
    if (!hostHasWidgets())
        return 0;
    TFormTExplorer form(language, static_cast<QWidget*>(owner), host);
    if (!form.openLink())
        return 0;
    const bool ok = form.exec() == QDialog::Accepted;
    // The recording stays for the host to convert and open; the folder goes when the library
    // is unloaded.
    if (ok && copyResult(result, form.firstPath()))
        return 1;
    antmodule::removeDownloadFolder(form.downloadFolder());
    return 0;
}

std::int32_t ImportVX(void* owner, const char* folder, char* result, vd::platform::HostRect host,
                      std::int32_t language) {
    if (!hostHasWidgets())
        return 0;
    auto* ownerWidget = static_cast<QWidget*>(owner);
    TFormTImport form(language, ownerWidget, host);
    if (!form.openLink())
        return 0;
    form.exec();
    std::int32_t done = 0;
    // Whatever went wrong, the previous archive is left as it was.
    switch (form.outcome()) {
    case TFormTImport::Outcome::Complete:
        done = copyResult(result, packImport(form, folder, ownerWidget, language)) ? 1 : 0;
        break;
    case TFormTImport::Outcome::Cancelled:
        warn(ownerWidget, language, importText(txImportCancelled, language));
        break;
    case TFormTImport::Outcome::LinkLost:
        warn(ownerWidget, language,
             importText(form.stickGone() ? txStickGoneImport : txLinkLost, language));
        break;
    case TFormTImport::Outcome::Incomplete:
        warn(ownerWidget, language,
             importText(txTourIncomplete, language, std::to_string(form.failedTour()),
                        std::to_string(form.tourCount())));
        break;
    case TFormTImport::Outcome::Empty:
    case TFormTImport::Outcome::Open:
        break;
    }
    antmodule::removeDownloadFolder(form.downloadFolder());
    return done;
}
