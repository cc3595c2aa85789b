// The two window exports: the service window (ConnectToVX) and the import window (ImportVX)
// with the downloaded recordings added to "Connect.daz".
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/app_paths.h"
#include "vximport/core/archive_update.h"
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
    return vd::platform::documentsDir();
}

// Adds the recordings that arrived to the archive; the archive's path on success.
std::string packImport(const ImportResult& result, ArchiveUpdate& update, QWidget* owner,
                       int language) {
    vd::FileStatus io;
    ArchiveUpdate::Written written;
    if (update.path().size() > kMaxPath ||
        update.write(result.files(), written, &io) != vd::Status::Ok) {
        if (!io.ok())
            std::fprintf(stderr, "ZirkoVXImport: %s\n", vd::fileMessage(io).c_str());
        warn(owner, language, importText(txArchiveFailed, language, update.path()));
        return {};
    }
    if (!written.keptCopy.empty()) {
        std::fprintf(stderr, "ZirkoVXImport: %s: %s\n", update.path().c_str(),
                     update.reason().c_str());
        warn(owner, language, importText(txEarlierKept, language, update.path(), written.keptCopy));
    }
    return update.path();
}

} // namespace

std::int32_t ConnectToVX(void* owner, const char* folder, char* result,
                         vd::platform::HostRect host, std::int32_t language) {
    if (!hostHasWidgets())
        return 0;
    // The host passes its data folder: the archive there tells which recordings are new.
    const ArchiveUpdate archive((fs::path(archiveFolder(folder)) / "Connect.daz").string());
    TFormTExplorer form(language, static_cast<QWidget*>(owner), host, archive);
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
    // The earlier archive is read before the device is asked: it says which recordings are new.
    ArchiveUpdate update((fs::path(archiveFolder(folder)) / "Connect.daz").string());
    TFormTImport form(language, ownerWidget, host, update);
    if (!form.openLink())
        return 0;
    form.exec();
    // The archive is replaced only when at least one recording arrived whole, and only by a
    // complete new archive that holds the earlier recordings too.
    const ImportResult& imported = form.result();
    std::string archive;
    if (imported.packable())
        archive = packImport(imported, update, ownerWidget, language);
    std::string outcome = importOutcomeText(
        imported, language, imported.end == ImportEnd::NothingNew ? update.path() : archive);
    // A link lost because the stick was pulled out says so.
    if (imported.end == ImportEnd::LinkLost && archive.empty() && form.stickGone())
        outcome = importText(txStickGoneImport, language);
    if (!outcome.empty() && !(imported.packable() && archive.empty()))
        warn(ownerWidget, language, outcome);
    const std::int32_t done = copyResult(result, archive) ? 1 : 0;
    antmodule::removeDownloadFolder(form.downloadFolder());
    return done;
}
