// A tour record built from a memory image, as a tour window opened from the device memory
// window is: header, rider, start date and time, samples and marks, derived values.
#pragma once

#include <cstddef>
#include <string>

#include "common/status.h"
#include "device/core/memory_image.h"
#include "device/core/raw_file.h"
#include "device/core/tour_scan.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "tour/user_settings.h"

namespace vd::device {

// What the device memory window passes for one tour.
struct TourOrigin {
    DeviceDate refDate;        // header date of the image: the year of the tour is deduced from it
    long long startDistKm = 0; // device counters at the tour's start
    long long startRunTimeS = 0;
    long long startClimbM = 0;
    long long startDescentM = 0;
    int tourNumber = -1;
    std::string imageName; // name of the raw-data file
};
TourOrigin originOf(const MemoryImage& image, const TourEntry& entry);

struct TourBuild {
    int rawWords = -1; // words the tour occupies in the image (RawSize); -1: not decodable
    // "BODYWEIGHT" or "MATWEIGHT" was not a whole number: the window shows
    // "Fehlerhaftes Format in der Ini-Datei"; the weight kept its default.
    bool iniFormatError = false;
};

// Builds the tour whose start record is at firstWord into a fresh tour record.
TourBuild buildTourFromImage(ImageView image, std::size_t firstWord, const TourOrigin& origin,
                             const tour::UserSettings& user, const tour::TUnits& units,
                             tour::TTourData& tour);

// Loads a raw-data file, scans its tours and builds the one with running number `number`
// (1-based) of the sorted list. NotMine when there is no such tour; IoError when the file
// cannot be read, io (when given) saying why.
Status loadTourFromRawFile(const std::string& path, int number, const RawLoadOptions& options,
                           const tour::UserSettings& user, const tour::TUnits& units,
                           tour::TTourData& tour, TourBuild* build = nullptr,
                           FileStatus* io = nullptr);

} // namespace vd::device
