#include "vx/core/vx_files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "vx/core/conversion.h"
#include "common/file_io.h"
#include "vx/core/name_order.h"
#include "vx/core/recording.h"
#include "vx/core/text_file.h"

namespace vd::vx {
namespace fs = std::filesystem;
namespace {

bool isRecordingName(const std::string& name) {
    static constexpr std::string_view kExt = ".dat";
    if (name.size() <= kExt.size()) return false;
    return std::equal(kExt.begin(), kExt.end(), name.end() - kExt.size(),
                      [](char x, char y) { return x == asciiLower(y); });
}

// Reads at most kMaxRecordingBytes: a longer file holds nothing a recording can hold.
Status readRecordingFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::IoError;
    out.resize(kMaxRecordingBytes);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (in.bad()) return Status::IoError;
    out.resize(static_cast<std::size_t>(in.gcount()));
    return Status::Ok;
}

Status convertBytes(std::span<const std::uint8_t> bytes, const std::string& textPath) {
    VxRecording rec;
    Status s = readRecording(bytes, rec);
    if (s != Status::Ok) return s;
    return writeFileAtomic(textPath, textFileContent(convertRecording(rec))) ? Status::Ok
                                                                              : Status::IoError;
}

} // namespace

std::string textPathFor(const std::string& recordingPath) {
    return fs::path(recordingPath).replace_extension(".txt").string();
}

Status convertRecordingFile(const std::string& recordingPath, const std::string& textPath) {
    std::error_code ec;
    if (fs::equivalent(recordingPath, textPath, ec)) return Status::IoError;
    std::vector<std::uint8_t> bytes;
    Status s = readRecordingFile(recordingPath, bytes);
    if (s != Status::Ok) return s;
    return convertBytes(bytes, textPath);
}

std::string tourList(const ZipArchive& archive) {
    std::vector<std::string> names = archive.plainNames();
    std::erase_if(names, [](const std::string& n) { return !isRecordingName(n); });
    std::sort(names.begin(), names.end(), lessNoCase);
    std::string list;
    for (const std::string& name : names) {
        auto bytes = archive.read(name, kMaxRecordingBytes);
        VxRecording rec;
        if (!bytes || readRecording(*bytes, rec) != Status::Ok) continue;
        list += tourListLine(name, convertRecording(rec));
    }
    return list;
}

Status tourListOfFile(const std::string& archivePath, std::string& out) {
    out.clear();
    std::unique_ptr<ZipArchive> archive;
    Status s = ZipArchive::open(archivePath, archive);
    if (s != Status::Ok) return s;
    out = tourList(*archive);
    return Status::Ok;
}

Status makePrivateTempFolder(std::string& folder) {
    std::error_code ec;
    fs::path tempRoot = fs::temp_directory_path(ec);
    if (ec) return Status::IoError;
    std::string pattern = (tempRoot / "VX2007.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return Status::IoError;
    folder = pattern;
    return Status::Ok;
}

Status convertArchiveEntry(const std::string& archivePath, const std::string& entryName,
                           std::string& textPath) {
    textPath.clear();
    std::unique_ptr<ZipArchive> archive;
    Status s = ZipArchive::open(archivePath, archive);
    if (s != Status::Ok) return s;
    auto bytes = archive->read(entryName, kMaxRecordingBytes);
    if (!bytes) return Status::Damaged;

    std::string made;
    s = makePrivateTempFolder(made);
    if (s != Status::Ok) return s;
    const fs::path folder = made;
    std::error_code ec;
    const std::string path = (folder / fs::path(entryName).replace_extension(".txt")).string();
    s = convertBytes(*bytes, path);
    if (s != Status::Ok) {
        fs::remove_all(folder, ec);
        return s;
    }
    textPath = path;
    return Status::Ok;
}

} // namespace vd::vx
