/*
 * Groups rides by turning each start time into a text label for its ISO week, month or year, and
 * sums the rides that share a label. The labels are zero-padded, so comparing them as text
 * compares them in time; both the grouping and the filling of gaps between periods depend on that.
 * The ride filter is separate and works on whole days and case-folded text.
 */
#include "book/core/book_totals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "common/text_codec.h"

namespace vd::book {
namespace {

long long dayOf(DateTime dt) {
    return static_cast<long long>(std::floor(dt));
}

// ISO 8601: a week belongs to the year that holds its Thursday.
std::pair<int, int> isoWeek(DateTime dt) {
    const long long day = dayOf(dt);
    // Day 0 (30 December 1899) was a Saturday; Monday is 0.
    const long long weekday = ((day + 5) % 7 + 7) % 7;
    // Friday 1 January 2021 has weekday 4, so its Thursday is 31 December 2020, 365 days after 1
    // January 2020: 365 / 7 + 1 makes it week 53 of 2020.
    const long long thursday = day - weekday + 3;
    const int year = decodeDateTime(DateTime(thursday)).year;
    const long long jan1 = dayOf(*encodeDate(year, 1, 1));
    return {year, int((thursday - jan1) / 7 + 1)};
}

// The needle must already be folded; only hay is folded here, so matches folds the search text
// once per ride.
bool containsNoCase(const std::string& hay, const std::u32string& needle) {
    return foldCase(hay).find(needle) != std::u32string::npos;
}

// The period after p's label, for filling the gaps of a series.
std::string nextPeriod(const std::string& label, Period p) {
    int year = 0, n = 0;
    char out[32];
    switch (p) {
    case Period::Year:
        std::sscanf(label.c_str(), "%d", &year);
        std::snprintf(out, sizeof out, "%04d", year + 1);
        break;
    case Period::Month:
        std::sscanf(label.c_str(), "%d-%d", &year, &n);
        if (++n > 12) {
            n = 1;
            ++year;
        }
        std::snprintf(out, sizeof out, "%04d-%02d", year, n);
        break;
    case Period::Week: {
        std::sscanf(label.c_str(), "%d-W%d", &year, &n);
        // Monday of week n: the Monday of the week holding 4 January, plus n - 1 weeks.
        const long long jan4 = dayOf(*encodeDate(year, 1, 4));
        // For 2020, 4 January is a Saturday, so week 1 starts on 30 December 2019 and week 53 on
        // 28 December 2020. Seven days later periodOf gives 2021-W01, so years of 52 and 53 weeks
        // need no separate case.
        const long long monday = jan4 - ((jan4 + 5) % 7) + (n - 1) * 7;
        return periodOf(DateTime(monday + 7), p);
    }
    }
    return out;
}

} // namespace

std::optional<Period> parsePeriod(std::string_view text) {
    if (text == "week")
        return Period::Week;
    if (text == "month")
        return Period::Month;
    if (text == "year")
        return Period::Year;
    return std::nullopt;
}

std::string periodOf(DateTime start, Period p) {
    if (start == 0)
        return {};
    const DateParts d = decodeDateTime(DateTime(dayOf(start)));
    char out[32];
    switch (p) {
    case Period::Week: {
        const auto [year, week] = isoWeek(start);
        std::snprintf(out, sizeof out, "%04d-W%02d", year, week);
        break;
    }
    case Period::Month: std::snprintf(out, sizeof out, "%04d-%02d", d.year, d.month); break;
    case Period::Year: std::snprintf(out, sizeof out, "%04d", d.year); break;
    }
    return out;
}

void Totals::add(const RideSummary& r) {
    ++rides;
    dist10m += r.dist10m;
    durationS += r.durationS;
    ridingS += r.ridingS;
    ascentM += r.ascentM;
    damaged += r.damaged ? 1 : 0;
}

std::vector<PeriodTotals> totalsPer(const std::vector<BookRide>& rides, Period p) {
    // The labels sort in time order: zero-padded years, months and weeks.
    std::map<std::string, Totals> per;
    for (const BookRide& r : rides)
        if (std::string label = periodOf(r.summary.start, p); !label.empty())
            per[label].add(r.summary);
    std::vector<PeriodTotals> out;
    for (auto& [label, t] : per)
        out.push_back(PeriodTotals{label, t});
    return out;
}

std::vector<PeriodTotals> periodSeries(const std::vector<PeriodTotals>& totals, Period p) {
    std::vector<PeriodTotals> out;
    for (const PeriodTotals& t : totals) {
        // Needs the labels in ascending order, as totalsPer gives them. Between 2024-01 and
        // 2024-04 this adds 2024-02 and 2024-03 with zero totals, then stops at the label that is
        // pushed below.
        while (!out.empty() && out.back().period < t.period) {
            std::string next = nextPeriod(out.back().period, p);
            if (next == t.period)
                break;
            out.push_back(PeriodTotals{std::move(next), {}});
        }
        out.push_back(t);
    }
    return out;
}

bool matches(const BookRide& ride, const RideFilter& f) {
    const RideSummary& s = ride.summary;
    if (f.device >= 0 && s.device != f.device)
        return false;
    if (f.from != 0 && (s.start == 0 || dayOf(s.start) < dayOf(f.from)))
        return false;
    // Both sides are cut to whole days, so a ride at 18:00 on the last day still passes.
    if (f.to != 0 && (s.start == 0 || dayOf(s.start) > dayOf(f.to)))
        return false;
    if (f.text.empty())
        return true;
    const std::u32string text = foldCase(f.text);
    for (const std::string* t : {&s.title, &s.startPlace, &s.destination, &s.note})
        if (containsNoCase(*t, text))
            return true;
    return std::any_of(ride.files.begin(), ride.files.end(),
                       [&](const RideFile& file) { return containsNoCase(file.path, text); });
}

} // namespace vd::book
