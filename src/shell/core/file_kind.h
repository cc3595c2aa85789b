// Recognising the files the program opens by their content, not by their name.
//
// The tests run in the order tour file, VX text file, ZIP archive, FIT file, raw-data file, TCX,
// GPX; the first that matches wins. The first four and the raw-data file look at the first line
// only (at most 255 bytes, up to the first line feed), a FIT file at its 12-byte header, TCX and
// GPX at the root element within the first 4 KiB.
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
    Fit = 5,    // FIT activity: header size 12 or more, ".FIT" at offset 8
    Tcx = 6,    // XML whose root element is TrainingCenterDatabase
    Gpx = 7,    // XML whose root element is gpx
};

// Whether the kind is a ride of another device.
inline bool isForeignRide(FileKind k) { return k == FileKind::Fit || k == FileKind::Tcx || k == FileKind::Gpx; }
// "FIT", "TCX", "GPX"; empty for the other kinds.
const char* kindName(FileKind k);

constexpr std::size_t kKindLineMax = 255;     // bytes of the first line taken into account
constexpr std::size_t kRawMagicLastPos = 249; // last offset at which "AFRO" counts
constexpr std::size_t kKindHeadMax = 4096;    // bytes of the start read to find an XML root

// The kind of a buffer holding the start of a file (up to kKindHeadMax bytes).
FileKind fileKindOf(std::span<const std::uint8_t> head);
// The kind of a file; a file that cannot be read is None, and io (when given) says why.
FileKind fileKind(const std::string& path, FileStatus* io = nullptr);

} // namespace vd::shell
