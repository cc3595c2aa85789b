// The two window exports: the service window (ConnectToVX) and the import window (ImportVX)
// with the packing of the downloaded recordings into "Connect.daz".
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/app_paths.h"
#include "vx/core/archive.h"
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

// Packs the recordings that arrived into the archive; the archive's path on success.
std::string packImport(const ImportResult& result, const char* target, QWidget* owner,
                       int language) {
    const std::string archive = (fs::path(archiveFolder(target)) / "Connect.daz").string();
    vd::FileStatus io;
    if (archive.size() > kMaxPath || vd::vx::writeArchive(archive, result.files(), &io) !=
                                         vd::Status::Ok) {
        if (!io.ok())
            std::fprintf(stderr, "ZirkoVXImport: %s\n", vd::fileMessage(io).c_str());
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
    // The previous archive is replaced only when at least one recording arrived whole, and
    // only by a complete new archive.
    const ImportResult& imported = form.result();
    std::string archive;
    if (imported.packable())
        archive = packImport(imported, folder, ownerWidget, language);
    std::string outcome = importOutcomeText(imported, language, archive);
    // A link lost because the stick was pulled out says so.
    if (imported.end == ImportEnd::LinkLost && archive.empty() && form.stickGone())
        outcome = importText(txStickGoneImport, language);
    if (!outcome.empty() && !(imported.packable() && archive.empty()))
        warn(ownerWidget, language, outcome);
    const std::int32_t done = copyResult(result, archive) ? 1 : 0;
    antmodule::removeDownloadFolder(form.downloadFolder());
    return done;
}
