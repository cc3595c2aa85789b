// Exports of a tour for other training software.
#pragma once

#include <string>

#include "tour/tour_data.h"

namespace vd::tour {

// CSV, one header row and one row per sample of slot 0, comma-separated, "." as decimal point;
// a missing value leaves its cell empty. Columns: elapsed seconds, clock time
// ("YYYY-MM-DDTHH:MM:SS", empty without stamps), distance km, altitude m, heart rate, cadence,
// temperature degC, speed km/h, gradient %, power W.
std::string TourCsv(const TTourData& tour);

// Training Center XML (TCX, version 2): one activity, one lap per stretch between marks. Clock
// times carry no time zone, since the devices record local time.
std::string TourTcx(const TTourData& tour);

// FIT activity file: file id, device info, timer events, one record per sample, one lap per
// stretch between marks, the session with the tour's totals and the activity. A value a sample
// does not have is left out of its record. Clock times are the device's local time, written as
// if they were UTC (the devices do not know their time zone).
std::string TourFit(const TTourData& tour);

} // namespace vd::tour
