// Rules the tour exports share: laps from marks, the clock of a sample, which values count.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/stamp.h"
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

// The clock of a sample: its stamp, or the recording start plus its time (1 January 1970 when
// the tour has no date).
class ExportClock {
public:
    explicit ExportClock(const TTourData& tour);
    Stamp at(const TTourSample& s) const;
    // Whether the tour knows its date (a recording start or stamps).
    bool dated() const { return dated_; }

private:
    Stamp base_ = 86400;
    bool dated_ = false;
};

// The sport of a tour, from its recording mode.
enum class ExportSport { Other, Cycling, Running };
ExportSport exportSport(const TTourData& tour);

// Heart rate as exports take it: a whole number from 1 to 255.
std::optional<int> exportPuls(float v);
// Cadence: 0 to 254 (255 marks a missing value in tour files).
std::optional<int> exportCad(float v);

} // namespace vd::tour
