// Stamps: whole seconds such that 1 January 1970 00:00:00 is 86400.
//
// stamp = (whole days since 31 December 1969) * 86400 + time of day in seconds. Stamps are
// written to tour files, so encoding and decoding follow the same Gregorian rule exactly.
#pragma once

#include <cstdint>

#include "common/datetime.h"

namespace vd {

using Stamp = std::int32_t;

Stamp encodeStamp(int day, int month, int year, int hour, int minute, int second);
// The exact inverse of encodeStamp for every date from 1 January 1970 on.
DateParts decodeStamp(Stamp stamp);

// The stamp of the day of a date-time at the given second of that day.
Stamp stampOfDay(DateTime date, int secondOfDay);
// Date-time of a stamp (0 for stamp 0).
DateTime stampToDateTime(Stamp stamp);

} // namespace vd
