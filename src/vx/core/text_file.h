// VX text file: the tab-separated text form of one recording, read back as a tour file of
// version 4. Lines end in CR LF:
//   "VXFile"
//   "4"
//   "4" TAB start alti (m) TAB start date TAB start time TAB mode TAB end date TAB end time
//       TAB odometer (km x 100) TAB duration TAB block count
//   total distance (km x 100)
//   C = number of data lines - 1
//   data lines: elapsed s, second of day, distance km x 100, speed km/h x 100, heart rate,
//       altitude m, marker 0/1, cadence, temperature
#pragma once

#include <string>

#include "vx/core/conversion.h"

namespace vd::vx {

std::string textFileContent(const VxTour& tour);

// One line of an archive's tour list, ending in CR LF: file name, start date, start time,
// duration, total distance (km x 100), start altitude (m), mode.
std::string tourListLine(const std::string& fileName, const VxTour& tour);

} // namespace vd::vx
