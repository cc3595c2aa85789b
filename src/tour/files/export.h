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

} // namespace vd::tour
