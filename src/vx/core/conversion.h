// The conversion of a VX recording into the rows of a VX text file.
//
// One data row per 20-second record, plus a row at elapsed 0 before the first record, plus a
// closing row at the stated duration when the records end less than a minute before it.
#pragma once

#include <string>
#include <vector>

#include "vx/core/recording.h"

namespace vd::vx {

struct VxDataLine {
    int elapsed = 0;      // s since the start
    int secondOfDay = 0;  // start second of day + elapsed, not wrapped at midnight
    long long dist100 = 0;  // km x 100
    long long speed100 = 0; // km/h x 100
    int heartRate = 0;
    int altiM = 0;
    bool marker = false;
    int cadence = 0;
    int temperature = 0;
};

struct VxTour {
    VxHeader header;
    int startAltiM = 0;
    int durationS = 0;          // may exceed a day; see durationText
    std::string durationText;   // "HH:MM:SS", "23:59:59" from one day on
    long long totalDist100 = 0; // km x 100
    std::vector<VxDataLine> lines;
};

VxTour convertRecording(const VxRecording& rec);

} // namespace vd::vx
