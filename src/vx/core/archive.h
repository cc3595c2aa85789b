// Raw-data archive (".daz"): a standard ZIP archive whose entries are recording files under
// their plain file names.
//
// Entry names come from outside. Only entries whose name is a plain file name (no folder part,
// not "." or "..", no character a file name cannot hold on either system the archives travel
// between) are offered; the others are never read, so nothing derived from them can land
// outside a folder the caller chose.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

struct zip;

namespace vd::vx {

bool isPlainFileName(std::string_view name);

class ZipArchive {
public:
    // NotMine when the file is no ZIP archive, IoError when it cannot be read.
    static Status open(const std::string& path, std::unique_ptr<ZipArchive>& out);
    // Reads an archive held in memory; the bytes must outlive the archive.
    static Status openBytes(std::span<const std::uint8_t> bytes, std::unique_ptr<ZipArchive>& out);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The plain entry names in archive order, each name once.
    std::vector<std::string> plainNames() const;
    // The bytes of the entry with this plain name (its first entry of that name); nothing when
    // there is none, it cannot be read or it holds more than maxBytes.
    std::optional<std::vector<std::uint8_t>> read(const std::string& name, std::size_t maxBytes) const;

private:
    explicit ZipArchive(zip* z) : zip_(z) {}
    zip* zip_;
};

// Writes a new archive holding the given files under their plain names, through a temporary
// file in the target's folder that replaces the target only when complete.
Status writeArchive(const std::string& archivePath, const std::vector<std::string>& files);

} // namespace vd::vx
