// Raw-data archive (".daz"): a standard ZIP archive whose entries are recording files under
// their plain file names.
//
// Entry names come from outside. Only entries whose name is a plain file name (no folder part,
// not "." or "..", no character a file name cannot hold on either system the archives travel
// between) are offered; the others are never read, so nothing derived from them can land
// outside a folder the caller chose. Names are given in UTF-8: a name stored in the old DOS code
// page (CP437) is converted, and entries are read by their index, never looked up again by a
// name whose bytes may differ from the stored ones.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.h"
#include "common/status.h"

struct zip;

namespace vd::vx {

// Largest archive file read: a device's recordings of a whole season are a small part of this.
inline constexpr std::size_t kMaxArchiveBytes = 64u << 20;

struct ArchiveEntry {
    std::uint64_t index = 0;
    std::string name; // UTF-8
};

class ZipArchive {
public:
    // NotMine when the file is no ZIP archive, IoError when it cannot be read (io says why).
    static Status open(const std::string& path, std::unique_ptr<ZipArchive>& out,
                       FileStatus* io = nullptr);
    // Reads an archive held in memory; the bytes must outlive the archive.
    static Status openBytes(std::span<const std::uint8_t> bytes, std::unique_ptr<ZipArchive>& out);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The entries with a plain name in archive order, each name once (its first entry).
    std::vector<ArchiveEntry> plainEntries() const;
    // Every entry the archive holds, plain or not.
    std::size_t entryCount() const;
    // The bytes of an entry; nothing when it cannot be read or holds more than maxBytes. The
    // bytes inflated, whether or not the read succeeds, are added to *work when given.
    std::optional<std::vector<std::uint8_t>> read(std::uint64_t index, std::size_t maxBytes,
                                                  std::size_t* work = nullptr) const;

private:
    ZipArchive(zip* z, std::vector<std::uint8_t> owned) : zip_(z), owned_(std::move(owned)) {}
    zip* zip_;
    std::vector<std::uint8_t> owned_; // the file's bytes when the archive was opened from a file
};

// The bytes of a new archive holding the given files under their names (plain names only).
struct ArchiveFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
Status archiveBytes(const std::vector<ArchiveFile>& files, std::string& out);

// Writes a new archive holding the given files under their plain names. The archive is built in
// memory and replaces the target through the shared file writer, so a failed or killed write
// leaves the previous archive and no temporary file; a symbolic link as target is written
// through. A source file that is a symbolic link is refused. IoError when a file cannot be
// read or the archive cannot be written (io, when given, names the file and why).
Status writeArchive(const std::string& archivePath, const std::vector<std::string>& files,
                    FileStatus* io = nullptr);

} // namespace vd::vx
