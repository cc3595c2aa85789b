// Exports of a tour for other training software.
//
// Every export takes a value by the same rule (export_common.h): a sample without a value, or
// with a device's "no reading" code, leaves it out, and whole numbers are rounded the same way.
#pragma once

#include <string>

#include "common/time_zone.h"
#include "tour/tour_data.h"

namespace vd::tour {

// CSV, one header row and one row per sample of slot 0, comma-separated, "." as decimal point;
// a missing value leaves its cell empty. Columns: elapsed seconds, local clock time as the
// device recorded it ("YYYY-MM-DDTHH:MM:SS", empty without stamps), distance km, altitude m,
// heart rate, cadence, temperature degC, speed km/h, gradient %, power W.
std::string TourCsv(const TTourData& tour);

// Training Center XML (TCX, version 2): one activity, one lap per stretch between marks, the
// positions a ride of another device brought, speed
// and power in the activity extension (v2), the creator "Velodat" with the device family as its
// product. Clock times in UTC ("Z"), converted from the
// device's local time with the rules of zone for the tour's date; a tour without a date starts
// at 1970-01-01T00:00:00Z.
std::string TourTcx(const TTourData& tour, const TimeZone& zone);

// FIT activity file: file id, device info, timer events, one record per sample (with the
// position a ride of another device brought), one lap per
// stretch between marks, the session with the tour's totals and the activity. A value a sample
// does not have is left out of its record. Timestamps in UTC converted with zone's rules, the
// activity's local timestamp in the device's local time; a tour without a date gets times
// relative to its start.
std::string TourFit(const TTourData& tour, const TimeZone& zone);

} // namespace vd::tour
