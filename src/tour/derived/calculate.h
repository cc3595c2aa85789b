// Derived values of a tour slot: speeds, gradients, power, climb rates, totals, statistics.
//
// CalculateValues makes one pass over the slot's samples and writes the results into the
// samples, the slot's totals and statistics and its table grid (values in display units).
#pragma once

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour {

// Blocks of the computation; a run recomputes exactly what ResetValues with the same flags clears.
enum CalcFlags : unsigned {
    cvAlti = 0x01, // altitude, gradients, hysteresis totals; also power and climb blocks
    cvPuls = 0x02,
    cvSpeed = 0x04, // speed of the samples and RunTime
    cvLeist = 0x08, // power
    cvCad = 0x10,
    cvTemp = 0x20,
    cvSteigen = 0x40,  // climb and descent rate, ski speed
    cvSkiSpeed = 0x80, // same block as cvSteigen
    cvAll = 0xFFFF,
};

// Enters x into the statistic of a channel; an invalid slot or channel does nothing.
void SetValue(TTourData& tour, int slot, int channel, float x);
// Clears the totals, statistics and running state that a run with these flags recomputes.
void ResetValues(TTourData& tour, int slot, unsigned flags);
void CalculateValues(TTourData& tour, int slot, unsigned flags, const TUnits& units);

} // namespace vd::tour
