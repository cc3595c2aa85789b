// Recognising the files the program opens by their content, not by their name.
//
// Only the first line counts: at most 255 bytes, up to the first line feed. The tests run in
// the order tour file, VX text file, ZIP archive, raw-data file; the first that matches wins.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/file_io.h"

namespace vd::shell {

enum class FileKind : int {
    None = 0,   // nothing to open
    Tour = 1,   // first line starts with "Velodat - Tour"
    Raw = 2,    // "AFRO" at one of the offsets 0..249 of the first line
    VxText = 3, // first line starts with "VXFile"
    Zip = 4,    // starts with "PK" 0x03 0x04 (a raw-data archive)
};

constexpr std::size_t kKindLineMax = 255;     // bytes of the first line taken into account
constexpr std::size_t kRawMagicLastPos = 249; // last offset at which "AFRO" counts

// The kind of a buffer holding the start of a file (only its first line is looked at).
FileKind fileKindOf(std::span<const std::uint8_t> head);
// The kind of a file; a file that cannot be read is None, and io (when given) says why.
FileKind fileKind(const std::string& path, FileStatus* io = nullptr);

} // namespace vd::shell
