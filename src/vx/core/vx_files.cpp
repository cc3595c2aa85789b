/*
 * Converts recordings to text, from a file of their own or from an archive entry, and lists the
 * recordings an archive holds. Both conversions end in convertBytes, which decodes the bytes
 * completely before it writes anything. The list runs through forEachRecording, which keeps the
 * work within two bounds and passes each entry on even when it has no recording to show. Failures
 * travel as Status values, and output parameters are cleared first or set last, so a failed
 * archive call leaves no stale result.
 */
#include "vx/core/vx_files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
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

// Only y is lowered, since kExt is lower case already: "A.DAT" passes. A name must be longer than
// the extension, so a bare ".dat" is no recording.
bool isRecordingName(const std::string& name) {
    static constexpr std::string_view kExt = ".dat";
    if (name.size() <= kExt.size()) return false;
    return std::equal(kExt.begin(), kExt.end(), name.end() - kExt.size(),
                      [](char x, char y) { return x == asciiLower(y); });
}

// A recording is never longer than kMaxRecordingBytes: a larger file is none.
Status readRecordingFile(const std::string& path, std::vector<std::uint8_t>& out, FileStatus* io) {
    FileStatus read = readFile(path, kMaxRecordingBytes, out);
    if (io) *io = read;
    return read.ok() ? Status::Ok : Status::IoError;
}

Status convertBytes(std::span<const std::uint8_t> bytes, const std::string& textPath,
                    FileStatus* io, Truncation* cut) {
    VxRecording rec;
    Status s = readWholeRecording(bytes, rec, cut);
    if (s != Status::Ok) return s;
    FileStatus written = writeFile(textPath, textFileContent(convertRecording(rec)));
    if (io) *io = written;
    return written.ok() ? Status::Ok : Status::IoError;
}

} // namespace

std::string textPathFor(const std::string& recordingPath) {
    return fs::path(recordingPath).replace_extension(".txt").string();
}

Status convertRecordingFile(const std::string& recordingPath, const std::string& textPath,
                            FileStatus* io, Truncation* cut) {
    std::error_code ec;
    // Compares the files themselves, not the spelling of the paths, so a link to the recording is
    // caught too. When the text file does not exist yet, the call reports through ec and returns
    // false, and the conversion goes on.
    if (fs::equivalent(recordingPath, textPath, ec)) {
        if (io) *io = FileStatus{FileFault::Other, EINVAL, textPath};
        return Status::IoError;
    }
    std::vector<std::uint8_t> bytes;
    Status s = readRecordingFile(recordingPath, bytes, io);
    if (s != Status::Ok) return s;
    return convertBytes(bytes, textPath, io, cut);
}

std::vector<ArchiveEntry> recordingEntries(const ZipArchive& archive) {
    std::vector<ArchiveEntry> entries = archive.plainEntries();
    std::erase_if(entries, [](const ArchiveEntry& e) { return !isRecordingName(e.name); });
    std::sort(entries.begin(), entries.end(),
              [](const ArchiveEntry& a, const ArchiveEntry& b) { return lessNoCase(a.name, b.name); });
    return entries;
}

bool forEachRecording(const ZipArchive& archive, const RecordingFn& fn) {
    bool limitHit = false;
    std::size_t inflated = 0, read = 0;
    for (const ArchiveEntry& e : recordingEntries(archive)) {
        // Once a bound is reached the loop still runs on, handing over the remaining entries
        // without a recording, so the callback sees the whole list. With 4097 entries the last one
        // goes unread.
        if (read == kMaxListEntries || inflated >= kMaxListInflatedBytes) {
            limitHit = true;
            fn(e, nullptr);
            continue;
        }
        // Counted before the attempt, so entries that fail to read use up the entry bound as well.
        ++read;
        // An entry may inflate to the recording limit or to what is left of the total, whichever
        // is smaller. The subtraction cannot wrap, because the check above lets only a smaller
        // inflated through.
        auto bytes = archive.read(e.index, std::min(kMaxRecordingBytes,
                                                    kMaxListInflatedBytes - inflated),
                                  &inflated);
        VxRecording rec;
        fn(e, bytes && readRecording(*bytes, rec) == Status::Ok ? &rec : nullptr);
    }
    return limitHit;
}

std::string tourList(const ZipArchive& archive, ListReport* report) {
    ListReport r;
    std::string list;
    // Entries left unread at a bound arrive without a recording too, so skipped counts them along
    // with the unreadable ones.
    r.limitHit = forEachRecording(archive, [&](const ArchiveEntry& e, const VxRecording* rec) {
        if (rec)
            list += tourListLine(e.name, convertRecording(*rec));
        else
            ++r.skipped;
    });
    if (report) *report = r;
    return list;
}

Status tourListOfFile(const std::string& archivePath, std::string& out, ListReport* report,
                      FileStatus* io) {
    out.clear();
    if (report) *report = {};
    std::unique_ptr<ZipArchive> archive;
    Status s = ZipArchive::open(archivePath, archive, io);
    if (s != Status::Ok) return s;
    out = tourList(*archive, report);
    return Status::Ok;
}

Status makePrivateTempFolder(std::string& folder) {
    std::error_code ec;
    fs::path tempRoot = fs::temp_directory_path(ec);
    if (ec) return Status::IoError;
    std::string pattern = (tempRoot / "VX2007.XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards. It
    // creates the folder with access for the owner only.
    if (!::mkdtemp(pattern.data())) return Status::IoError;
    folder = pattern;
    return Status::Ok;
}

Status convertArchiveEntry(const std::string& archivePath, const std::string& entryName,
                           std::string& textPath, Truncation* cut) {
    textPath.clear();
    std::unique_ptr<ZipArchive> archive;
    Status s = ZipArchive::open(archivePath, archive);
    if (s != Status::Ok) return s;
    const std::vector<ArchiveEntry> entries = archive->plainEntries();
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const ArchiveEntry& e) { return e.name == entryName; });
    if (entry == entries.end()) return Status::Damaged;
    // Read before the folder is made, so that a damaged entry returns with nothing to clean up.
    auto bytes = archive->read(entry->index, kMaxRecordingBytes);
    if (!bytes) return Status::Damaged;

    std::string made;
    s = makePrivateTempFolder(made);
    if (s != Status::Ok) return s;
    const fs::path folder = made;
    std::error_code ec;
    const std::string path = (folder / fs::path(entryName).replace_extension(".txt")).string();
    s = convertBytes(*bytes, path, nullptr, cut);
    if (s != Status::Ok) {
        // Takes the half-made folder away again. Passing ec keeps a failed removal from throwing,
        // and the caller still gets the conversion's own status.
        fs::remove_all(folder, ec);
        return s;
    }
    textPath = path;
    return Status::Ok;
}

} // namespace vd::vx
