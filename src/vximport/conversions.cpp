/*
 * Plain-pointer entry points that list an archive's recordings and turn recordings into text
 * files. The reading and converting is done by vd::vx; this layer checks arguments, fits results
 * into the caller's buffers and reduces a Status to the library's result codes. The functions keep
 * no state between them, so they need no order of calls.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "vx/core/vx_files.h"
#include "vximport/exports.h"

using namespace vd::vximport;

namespace {

std::int32_t resultCode(vd::Status s) {
    switch (s) {
    case vd::Status::Ok:
        return kDone;
    case vd::Status::Damaged:
    case vd::Status::NotMine:
        return kDamaged;
    default:
        return kFailed;
    }
}

} // namespace

std::int32_t GetVersion() { return kVersion; }

std::int32_t GetVXList(std::int32_t maxLength, const char* archivePath, char* buffer) {
    std::string list;
    vd::vx::ListReport report;
    vd::FileStatus io;
    if (archivePath && vd::vx::tourListOfFile(archivePath, list, &report, &io) ==
                           vd::Status::IoError)
        std::fprintf(stderr, "ZirkoVXImport: %s\n", vd::fileMessage(io).c_str());
    // The caller learns only the list: what it lacks is told here.
    if (report.skipped > 0)
        std::fprintf(stderr, "ZirkoVXImport: %s: %d recordings skipped%s\n",
                     vd::shownName(archivePath).c_str(), report.skipped,
                     report.limitHit ? " (more than an archive may hold)" : "");
    const std::size_t length =
        std::min<std::size_t>(list.size(), std::numeric_limits<std::int32_t>::max());
    if (buffer && maxLength > 0) {
        // A list of 25 bytes with maxLength 10 gives 10 bytes, a zero at buffer[10] and the return
        // value 25. So the buffer needs maxLength + 1 bytes, and a result above maxLength tells
        // that the list was cut.
        std::size_t n = std::min(length, static_cast<std::size_t>(maxLength));
        std::memcpy(buffer, list.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<std::int32_t>(length);
}

std::int32_t GetVXFileFromRawData(const char* archivePath, char* buffer) {
    if (!archivePath || !buffer) return kFailed;
    // The buffer holds at least kMaxPath + 1 bytes; a name without a terminator there is no name.
    std::size_t nameLength = strnlen(buffer, kMaxPath + 1);
    if (nameLength > kMaxPath) return kFailed;
    std::string textPath;
    const vd::Status s =
        vd::vx::convertArchiveEntry(archivePath, std::string(buffer, nameLength), textPath);
    if (s != vd::Status::Ok)
        return resultCode(s);
    // A path that does not fit is never handed out, so the text's folder is deleted here; the
    // buffer still holds the entry name.
    if (textPath.size() > kMaxPath) {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(textPath).parent_path(), ec);
        return kFailed;
    }
    std::memcpy(buffer, textPath.c_str(), textPath.size() + 1);
    return kDone;
}

std::int32_t ConvertVXFileToTxtFile(const char* recordingPath, const char*, std::int32_t) {
    if (!recordingPath) return kFailed;
    return resultCode(vd::vx::convertRecordingFile(recordingPath, vd::vx::textPathFor(recordingPath)));
}
