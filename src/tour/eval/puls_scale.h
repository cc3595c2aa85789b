// Scales of the pulse page's heart-rate diagram.
#pragma once

#include "tour/scales.h"
#include "tour/tour_data.h"

namespace vd::tour {

// Y scale: the heart-rate range of slot 0 widened to both limits, on multiples of 10 over five
// divisions whose step is a multiple of 10.
YScale PulsYScale(const TTourData& tour);

// X scale in seconds: 0 to the recording time rounded up to 5 minutes, ten ticks.
XTicks PulsXTicks(const TTourData& tour);

} // namespace vd::tour
