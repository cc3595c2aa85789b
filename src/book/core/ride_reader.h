// Reading every ride of one file for the tour book: a tour file or VX text file (one ride), each
// tour of a raw-data file's memory image, each recording of a VX archive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "book/core/ride.h"
#include "device/core/raw_file.h"
#include "tour/units.h"
#include "tour/user_settings.h"

namespace vd::book {

struct ReadOptions {
    tour::TUnits units;
    tour::UserSettings user;
    device::RawLoadOptions raw; // the reference date of raw-data files
};

// Reads the file at path into out (path, size and time are the caller's). When the content
// hashes to knownHash the file is not decoded again and true is returned: its rides are those
// already known (except for raw-data files, whose dates follow the file's time). Files of no tour
// kind give no rides and no fault, unless they bear the program's own extension (".tur", ".daz"):
// those are NotMine, "not a tour file".
bool readRides(const std::string& path, const ReadOptions& options,
               std::optional<std::uint32_t> knownHash, FileRides& out);

} // namespace vd::book
