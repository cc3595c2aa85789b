// The info page's figures: identity and totals of the tour and the device's counters.
#pragma once

#include <string>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour {

struct InfoTexts {
    std::string number;   // empty for TourNumber -1
    std::string date;     // of RecStart; a RecStart of 0 shows the date-time type's zero day
    std::string time;     // start time
    std::string mode;     // recording mode
    std::string runTime;  // "hh:mm:ss"
    std::string calories; // kcal
    std::string dist;     // display units, 2 decimals
};
InfoTexts InfoPageTexts(const TTourData& tour, const TUnits& units);

// Only the TAV4 line in variants 0 and 2 keeps an odometer, a riding-time counter and altitude
// counters.
bool HasDeviceCounters(const TTourData& tour);

struct CounterRow {
    std::string dist;     // odometer, display units
    std::string runTime;  // "hh:mm:ss"
    std::string avgSpeed; // display units, 1 decimal
    std::string upAlti;   // display units
    std::string downAlti;
};
// The counters at the start of the tour, as the device delivered them.
CounterRow StartCounterRow(const TTourData& tour, const TUnits& units);
// The counters at the end: start counters plus the tour's totals.
CounterRow EndCounterRow(const TTourData& tour, const TUnits& units);

} // namespace vd::tour
