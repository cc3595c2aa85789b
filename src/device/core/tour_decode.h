// Decoding one tour of a memory image into slot 0 of a tour record: samples, marks, totals
// and calories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/status.h"
#include "device/core/records.h"
#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::device {

// Decodes the tour whose start record is at startWord of the ring, with the kind's rules, into
// slot 0 and the marks of tour (StartStamp must be set; 0 gives samples without stamps). Fills
// TotalTime, RunTime, TotalDist and Calories of slot 0. Returns the words the tour occupies from
// its start record to the end of its end record, or -1 when it cannot be decoded; what was
// decoded before the failure stays in the tour.
int decodeTour(const RecordRing& ring, DeviceKind k, std::size_t startWord, tour::TTourData& tour);

// The device-memory block of a version-0 tour file, starting with its start record: decodes it
// with the decoder of the tour's DeviceType and DeviceVariant, then computes the derived values.
Status decodeRawBlock(tour::TTourData& tour, std::span<const std::uint8_t> block,
                      const tour::TUnits& units);

} // namespace vd::device
