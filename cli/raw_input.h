// Loading a raw-data file for the commands that work on memory images (tours, raw).
#pragma once

#include <string>

#include "commands.h"
#include "device/core/memory_image.h"
#include "device/core/raw_file.h"
#include "tour/units.h"

namespace vd::platform {
class IniFile;
}

namespace vd::cli {

// The reference-date choice for a raw-data file: --ref-date, else "RAWFILE" of the settings.
// Returns 0, or 2 after printing why --ref-date is malformed.
int rawLoadOptions(const Options& o, const platform::IniFile& ini, device::RawLoadOptions& options);

// Reads the settings file of --ini into ini (nothing when not given). Returns 0, or 1 after
// printing why: a file that does not exist or cannot be read (a mistyped name is no default).
int loadIni(const Options& o, platform::IniFile& ini);

// Loads FILE into image with the reference date of --ref-date, else the file's own date by the
// "RAWFILE" setting of --ini (units from there too). Returns 0, or the exit status after
// printing the reason (1: unreadable or undecodable input, 2: a malformed --ref-date).
int loadImage(const Options& o, const std::string& file, device::MemoryImage& image,
              tour::TUnits& units);

} // namespace vd::cli
