// Rules the tour exports share: laps from marks, the clock of a sample, which values count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/stamp.h"
#include "common/time_zone.h"
#include "tour/tour_data.h"

namespace vd::tour {

// One lap: samples [first, end) of slot 0; it closes at samples[end], or at the last sample for
// the last lap. Laps start at the first sample and at every mark inside the tour.
struct ExportLap {
    std::size_t first = 0;
    std::size_t end = 0;
    const TTourSample* mark = nullptr; // the mark that opens the lap; none for the first
    int calories = 0;                  // the tour's calories shared out by lap time
};
std::vector<ExportLap> exportLaps(const TTourData& tour);

// ISO 8601 in UTC: "2024-05-01T08:00:00Z".
std::string isoUtc(std::int64_t unixSeconds);

// The clock of a sample: its stamp, or the recording start plus its time (1 January 1970 when
// the tour has no date). The devices record the local clock time; UTC follows from the zone's
// offset at the start of the tour, kept for the whole tour so that the time steps stay those
// recorded even when the clock changes during a night ride.
class ExportClock {
public:
    ExportClock(const TTourData& tour, const TimeZone& zone);
    // Local clock time, as a stamp.
    Stamp at(const TTourSample& s) const;
    // Seconds since 1970-01-01 00:00:00 UTC (an undated tour is taken as ridden at UTC).
    std::int64_t utc(const TTourSample& s) const;
    // Seconds the local clock is ahead of UTC at a moment (seconds since 1970-01-01 UTC), by the
    // zone's rules for that moment: after a clock change within the tour, the new offset.
    std::int64_t utcOffsetAt(std::int64_t utcSeconds) const {
        return dated_ ? zone_.offsetAtUtc(utcSeconds) : 0;
    }
    // Whether the tour knows its date (a recording start or stamps).
    bool dated() const { return dated_; }

private:
    TimeZone zone_;
    Stamp base_ = 86400;
    bool dated_ = false;
    std::int64_t offset_ = 0;
};

// The sport of a tour, from its recording mode.
enum class ExportSport { Other, Cycling, Running };
ExportSport exportSport(const TTourData& tour);

// The one value rule of every export: a value is absent when the sample has none (the no-value
// mark, or a device's own "no reading" code) or when it is not a number, and whole numbers are
// rounded to the nearest (halves away from zero).
//
// Heart rate: 1 to 254 (255 is the devices' "no reading", 0 none).
std::optional<int> exportPuls(float v);
// Cadence: 0 to 254 (255 marks a missing value in tour files).
std::optional<int> exportCad(float v);
// Temperature in whole degrees C.
std::optional<int> exportTemp(float v);
// Power in whole watts, from 0.
std::optional<int> exportPower(float v);
// Altitude in m, speed in km/h: as they are, when present.
std::optional<double> exportValue(float v);

} // namespace vd::tour
