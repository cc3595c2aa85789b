// The date of a tour from its start record, which stores month and day but no year.
//
// The year is the header (reference) year, minus one when the tour's month and day lie after the
// header's. Devices of 2003..2009 may store a 29 or 30 February of a common year; such a date is
// moved to 1 or 2 March of that year.
#pragma once

#include "common/datetime.h"
#include "device/core/memory_image.h"

namespace vd::device {

int inferYear(const DeviceDate& header, int month, int day);

struct TourDate {
    enum Outcome { Valid, MovedToMarch, Invalid };
    Outcome outcome = Invalid;
    int year = 0, month = 0, day = 0; // after the move to March; as inferred when invalid
    DateTime date = 0;                // whole days; 0 when invalid
};
TourDate tourDate(const DeviceDate& header, int month, int day);

} // namespace vd::device
