// Loading one tour from any file that holds tours: a tour file of any version (version 0 with
// the device decoders), a VX text file, the n-th tour of a raw-data file, or a ride of another
// device (FIT, TCX, GPX).
#pragma once

#include <string>

#include "common/status.h"
#include "common/time_zone.h"
#include "device/core/raw_file.h"
#include "shell/core/settings.h"
#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::shell {

struct TourSource {
    const tour::TUnits& units;
    const UserSettings& user;
    int number = 1;                // raw-data files: running number in the sorted tour list (1-based)
    device::RawLoadOptions raw{};  // raw-data files: which reference date
    bool* iniFormatError = nullptr; // set when a weight in "USER" is not a whole number
    FileStatus* io = nullptr;       // set to why the file could not be read
    std::string* damage = nullptr;  // set to why a damaged tour file is damaged
    // Rides of other devices: the zone that gives their UTC times the rider's clock (the one the
    // exports use); nothing = the computer's.
    const TimeZone* zone = nullptr;
    std::string* deviceText = nullptr; // set to the device of a ride of another device
};

// Loads the tour into a fresh record and computes its derived values. A file of another kind
// (archive, unknown) gives Status::NotMine, one that cannot be read Status::IoError.
Status loadTourFromFile(const std::string& path, const TourSource& source, tour::TTourData& tour);

} // namespace vd::shell
