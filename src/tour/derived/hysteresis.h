// Altitude gained and lost with a hysteresis, long climbs and descents, and the gradient
// between hysteresis steps.
#pragma once

#include <cstdint>

#include "tour/tour_data.h"

namespace vd::tour {

// Altitude change (m) that makes one hysteresis step for a device family and variant.
int HysteresisThreshold(std::uint8_t deviceType, int deviceVariant);

// A climb or descent counts as long once its height exceeds this (m).
inline constexpr int kLongSegmentM = 50;

// Feeds one step: dh m over dd units of 10 m, totalDist the slot's distance so far (10 m).
// Adds to UpAlti, DownAlti, CountSteigen and CountSinken of the slot and returns the gradient
// (%) over the last stretch whose altitude change reached the threshold.
float AltiStep(TTourData& tour, int slot, int dh, int dd, int totalDist);

} // namespace vd::tour
