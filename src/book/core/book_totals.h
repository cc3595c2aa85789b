// Totals of tour-book rides per ISO week, month or year, the sum of any set of rides, and the
// filter of the tour book's list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/core/ride.h"

namespace vd::book {

enum class Period { Week, Month, Year };

// "week", "month" or "year".
std::optional<Period> parsePeriod(std::string_view text);
// "2024-W05" (ISO week and its year), "2024-05" or "2024"; empty for a ride without a date.
std::string periodOf(DateTime start, Period p);

struct Totals {
    int rides = 0;
    long long dist10m = 0;
    long long durationS = 0;
    long long ridingS = 0;
    long long ascentM = 0;
    int damaged = 0; // of the rides, those read from a damaged file (counted in the sums)
    void add(const RideSummary& r);
};

struct PeriodTotals {
    std::string period;
    Totals totals;
};

// One entry per period that holds a ride, in time order; rides without a date count in none.
std::vector<PeriodTotals> totalsPer(const std::vector<BookRide>& rides, Period p);

// The periods from the first to the last, each once, with the empty ones between filled in:
// the chart's bars.
std::vector<PeriodTotals> periodSeries(const std::vector<PeriodTotals>& totals, Period p);

struct RideFilter {
    DateTime from = 0; // first day shown, 0: no bound
    DateTime to = 0;   // last day shown (whole day), 0: no bound
    std::string text{}; // found in the texts or file names, ASCII letters in any case
    int device = -1;   // DeviceType, -1: any
};
// Rides without a date pass a date bound only when there is none.
bool matches(const BookRide& ride, const RideFilter& filter);

} // namespace vd::book
