// Time spent inside, above and below the heart-rate limits.
//
// Heart rate is taken as a straight line between consecutive samples; each segment is split
// where the line crosses the lower limit PulsUtg and the upper limit PulsOtg, and the parts are
// added to the slot's zone in whole seconds (fractions are dropped at every addition).
#pragma once

#include <string>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour {

// Adds the segment from the previous sample to this one (heart rate, time in s) to the zone of
// a slot and makes this sample the previous one. A sample without heart rate is skipped; one
// whose time is not after the previous one's only becomes the new previous sample.
void AccumulateZone(TTourData& tour, int slot, float puls, int time);

// Every road that builds or rebuilds a slot's samples (tour files, memory images, edits) ends
// here: the derived values of every channel, then the zone.
void CompleteSlot(TTourData& tour, int slot, const TUnits& units);

// Clears the slot's zone and accumulates every sample row of its table grid (heart rate of
// column 5 over the time of column 1). A device without heart rate (family 2) is left alone.
void RecomputeZone(TTourData& tour, int slot);

struct ZoneRow {
    int seconds = 0;
    int percent = 0;
    std::string time;  // "hh:mm:ss"
    std::string share; // "34%"
};

// The zone table as shown: the three times add up to the recording time and the shares to
// 100, the first non-zero of inside, below, above taking up the remainder.
struct ZoneTable {
    ZoneRow inside, above, below;
};
ZoneTable ZoneTableRows(const TZoneTimes& zone, int totalTime);

} // namespace vd::tour
