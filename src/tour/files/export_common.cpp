/*
 * Holds what the exports have in common: cutting a tour into laps, giving each sample a clock time
 * and deciding which readings count. ExportClock settles the date and the UTC offset once in its
 * constructor, and its at and utc then work from those. The value filters return nothing for an
 * absent or out-of-range reading, so callers test the result instead of comparing with special
 * codes.
 */
#include "tour/files/export_common.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "tour/derived/saturate.h"
#include "tour/device_codes.h"

namespace vd::tour {

std::string isoUtc(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds t{seconds{unixSeconds}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    return buf;
}

// The laps hold pointers into tour.Marks, so the tour must outlive them and its marks must stay in
// place. The binary search needs samples in ascending order of time.
std::vector<ExportLap> exportLaps(const TTourData& tour) {
    const auto& samples = tour.slot(0).Samples;
    std::vector<ExportLap> laps;
    if (samples.empty())
        return laps;
    laps.push_back({0, 0, nullptr, 0});
    for (const TTourSample& m : tour.Marks) {
        auto it = std::lower_bound(samples.begin(), samples.end(), m.Time,
                                   [](const TTourSample& s, int t) { return s.Time < t; });
        const std::size_t i = std::size_t(it - samples.begin());
        // A mark at or before the current lap's first sample, or after the last sample, opens no
        // lap, so no lap is empty.
        if (i > laps.back().first && i < samples.size())
            laps.push_back({i, 0, &m, 0});
    }
    for (std::size_t l = 0; l < laps.size(); ++l)
        laps[l].end = l + 1 < laps.size() ? laps[l + 1].first : samples.size();

    const long long totalTime = static_cast<long long>(samples.back().Time) - samples.front().Time;
    const int calories = std::max(tour.slot(0).Calories, 0);
    int left = calories;
    for (std::size_t l = 0; l < laps.size(); ++l) {
        const bool last = l + 1 == laps.size();
        const TTourSample& a = samples[laps[l].first];
        const TTourSample& b = last ? samples.back() : samples[laps[l].end];
        const long long lapTime = static_cast<long long>(b.Time) - a.Time;
        // 500 kcal over laps of 600 s and 1200 s: the first gets 500 * 600 / 1800 = 166, the last
        // the remaining 334, so rounding loses nothing. Without a total time the first lap takes
        // what is left.
        int share = last || totalTime <= 0 ? left : int(calories * lapTime / totalTime);
        share = std::clamp(share, 0, std::min(left, 65535));
        left -= share;
        laps[l].calories = share;
    }
    return laps;
}

// Either a recording start or a stamp on the first sample makes the tour dated; an undated one
// keeps offset 0.
ExportClock::ExportClock(const TTourData& tour, const TimeZone& zone) : zone_(zone) {
    if (tour.RecStart != 0) {
        const DateParts p = decodeDateTime(tour.RecStart);
        base_ = encodeStamp(p.day, p.month, p.year, p.hour, p.minute, p.second);
        dated_ = true;
    }
    const auto& samples = tour.slot(0).Samples;
    if (!samples.empty() && samples.front().Stamp != 0)
        dated_ = true;
    if (dated_) {
        const Stamp start = samples.empty() ? base_ : at(samples.front());
        offset_ = zone_.offsetAtLocal(std::int64_t(start) - 86400);
    }
}

Stamp ExportClock::at(const TTourSample& s) const {
    // The sum is made in 64 bits and then limited to the stamp's range.
    return s.Stamp != 0 ? s.Stamp : saturatingInt(static_cast<long long>(base_) + s.Time);
}

std::int64_t ExportClock::utc(const TTourSample& s) const {
    // Stamps count 1 January 1970 as 86400.
    return std::int64_t(at(s)) - 86400 - offset_;
}

// Decides by the wording ModeText returns, so a change to those texts can change the exported
// sport.
ExportSport exportSport(const TTourData& t) {
    const std::string mode = ModeText(t.DeviceType, t.DeviceVariant, t.RecMode);
    if (mode.find("Bike") != std::string::npos)
        return ExportSport::Cycling;
    if (mode == "Joggen")
        return ExportSport::Running;
    return ExportSport::Other;
}

namespace {

// Rounds before the range check: a heart rate of 254.4 counts as 254, while 0.4 becomes 0 and is
// dropped.
std::optional<int> whole(float v, double lowest, double highest) {
    if (!hasValue(v) || !std::isfinite(v))
        return std::nullopt;
    const double x = std::round(double(v));
    if (x < lowest || x > highest)
        return std::nullopt;
    return int(x);
}

} // namespace

std::optional<int> exportPuls(float v) { return whole(v, 1, 254); }
std::optional<int> exportCad(float v) { return whole(v, 0, 254); }
std::optional<int> exportTemp(float v) { return whole(v, -1000, 1000); }
std::optional<int> exportPower(float v) { return whole(v, 0, 1e6); }

std::optional<double> exportValue(float v) {
    if (!hasValue(v) || !std::isfinite(v))
        return std::nullopt;
    return double(v);
}

} // namespace vd::tour
