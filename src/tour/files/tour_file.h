// Tour files: reading every version (0 to 3, and the VX text files of version 4) and writing
// versions 1 and 3.
//
// A tour file starts with two text lines, "Velodat - Tour" and the version number; the version
// selects the reader. Versions 0 to 3 continue with header lines of text (Windows-1252, each
// ending in one line feed), then the samples as fixed-size little-endian records (version 0: one
// undecoded block of device memory), then the marks as text lines. A VX text file ("VXFile",
// "4") holds tab-separated text lines ending in CR LF. Layouts in load_v01v02.cpp,
// load_v00.cpp, load_vx.cpp and save_tour.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "common/file_io.h"
#include "common/status.h"
#include "tour/files/my_file.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "tour/user_settings.h"

namespace vd::tour {

// Decodes the device-memory block of a version-0 file into slot 0 (samples, marks, Calories)
// and computes its derived values; the device decoders provide it.
using RawBlockDecoder =
    std::function<Status(TTourData& tour, std::span<const std::uint8_t> block, const TUnits& units)>;

struct LoadContext {
    LoadContext(const TUnits& u, const UserSettings* rider = nullptr, RawBlockDecoder decoder = {})
        : units(u), user(rider), decodeRawBlock(std::move(decoder)) {}

    const TUnits& units;
    // The rider's data, pulse limits and weights for VX text files; nothing = the defaults.
    const UserSettings* user;
    // Empty while no decoder is plugged in: a version-0 file then loads its header and its raw
    // block and reports Status::Unsupported.
    RawBlockDecoder decodeRawBlock;
    // When given: why a file that loads as Status::Damaged is damaged (empty when it is only
    // cut short).
    std::string* damage = nullptr;
};

// Loads a tour file or VX text file into a fresh tour record, as a tour window constructed from
// a file does. A damaged or truncated file loads what it holds and reports Status::Damaged; a
// file of an unknown version loads nothing and reports Status::NotMine.
Status loadTourFile(std::span<const std::uint8_t> bytes, TTourData& tour, const LoadContext& ctx);
// Largest tour file read: a day of samples every second with every tour appended to it stays
// far below this.
inline constexpr std::size_t kMaxTourFileBytes = 64u << 20;

// The same for a file; FileName becomes the path (for a VX text file the name without folder
// and extension). A file that cannot be read gives an empty tour and Status::IoError, and io
// (when given) says why.
Status loadTourFile(const std::string& path, TTourData& tour, const LoadContext& ctx,
                    FileStatus* io = nullptr);

// The readers, each after lines 1 and 2 were read; slot 0 is the window's own tour.
Status LoadFileV00(int slot, TMyFile& file, TTourData& tour, const LoadContext& ctx);
Status LoadFileV01V02(int slot, int version, TMyFile& file, TTourData& tour, const LoadContext& ctx);
Status LoadFileVX(int slot, TMyFile& file, TTourData& tour, const LoadContext& ctx);

// The mark choice of the pulse page that a freshly opened tour window shows: the first mark,
// or none (-1).
int DefaultPulsMarkIndex(const TTourData& tour);

// The bytes of the tour file for slot 0: version 3 when TourFlags carries the stamp bit, else 1.
// Heart rate and cadence come from the table grid (columns 5 and 9), so table edits are kept.
std::string TourFileBytes(const TTourData& tour, int pulsMarkIndex);
// Writes the tour file through a temporary file in the same folder; on failure the existing
// file is untouched and Status::IoError is returned, io (when given) saying why. On success
// FileName, FileVersion and Saved follow the file.
Status SaveTour(const std::string& path, TTourData& tour, int pulsMarkIndex,
                FileStatus* io = nullptr);

} // namespace vd::tour
