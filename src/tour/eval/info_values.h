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

// The tour's key figures as numbers, from slot 0: what a ride list sums and sorts.
struct InfoFigures {
    int totalTimeS = 0;
    int runTimeS = 0;
    int dist10m = 0;
    double avgKmh = 0; // distance over riding time; 0 without riding time
    double maxKmh = 0; // 0 without speed values
    int upAltiM = 0;
    int avgPuls = 0;   // 1/min, rounded; 0 without heart-rate values
    int maxPuls = 0;
    int calories = 0;
};
InfoFigures InfoPageFigures(const TTourData& tour);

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
