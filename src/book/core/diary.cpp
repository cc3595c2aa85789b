/*
 * Works out a ride's training figures from the samples of slot 0, then combines the stored figures
 * of many rides into daily load curves, weekly zone times and lists of bests. The per-ride step
 * needs the rider's heart limits first, since the load is weighted by them. The later steps read
 * only the ride summaries, never the samples, so they show whatever limits were in force when the
 * figures were made. Weeks are labelled by the same code as the totals, which lets the two be
 * joined by label.
 */
#include "book/core/diary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "book/core/book_totals.h"
#include "book/core/ride.h"
#include "tour/derived/zones.h"
#include "tour/device_codes.h"
#include "tour/files/text_fields.h"

namespace vd::book {
namespace {

long long dayOf(DateTime dt) {
    return static_cast<long long>(std::floor(dt));
}

// The weighted load per minute at a heart rate.
double trimpPerMinute(double pulsBpm, const RiderHeart& h) {
    // Needs maxBpm above restBpm, or the division fails; riderHeartOf sees to that. With 60 and
    // 190, a rate of 125 gives x = 0.5 and, for a man, about 0.84 per minute. Rates outside the
    // limits count as 0 or 1.
    const double x = std::clamp((pulsBpm - h.restBpm) / double(h.maxBpm - h.restBpm), 0.0, 1.0);
    return h.male ? x * 0.64 * std::exp(1.92 * x) : x * 0.86 * std::exp(1.67 * x);
}

bool usablePuls(float p) {
    return tour::hasValue(p) && std::isfinite(p) && p > 0;
}

} // namespace

RiderHeart riderHeartOf(const tour::UserSettings& user) {
    RiderHeart h;
    const auto rest = tour::wholeInt(user.RestHeart);
    const auto max = tour::wholeInt(user.MaxHeart);
    // The two limits are taken together or not at all: a valid resting rate beside an unusable
    // maximum leaves both defaults, so values from two sources are never mixed.
    if (rest && max && *rest > 0 && *max > *rest && *max <= 300) {
        h.restBpm = *rest;
        h.maxBpm = *max;
    }
    // Any setting other than "0" counts as male.
    h.male = user.Sex != "0";
    return h;
}

// The default rider gives "60 190 m". Changing this format changes the tag of every rider, even
// with the same heart values.
std::string heartTag(const RiderHeart& h) {
    return std::to_string(h.restBpm) + ' ' + std::to_string(h.maxBpm) + (h.male ? " m" : " f");
}

double trimpStep(double pulsBpm, double dtS, const RiderHeart& h) {
    return dtS / 60.0 * trimpPerMinute(pulsBpm, h);
}

double trimpOf(const tour::TTourData& tour, const RiderHeart& h) {
    double sum = 0;
    const tour::TTourSample* prev = nullptr;
    for (const tour::TTourSample& s : tour.slot(0).Samples) {
        // A skipped sample leaves prev alone, so a gap is bridged: usable samples at 0 s and 20 s
        // with an unusable one at 10 s make a single step of 20 s.
        if (!usablePuls(s.Puls))
            continue;
        // A step back in time (appended tours) starts afresh, as the zone count does.
        if (prev && s.Time > prev->Time)
            sum += double(s.Time - prev->Time) / 60.0 *
                   (trimpPerMinute(prev->Puls, h) + trimpPerMinute(s.Puls, h)) / 2.0;
        prev = &s;
    }
    return sum;
}

double fastestStretchS(const tour::TTourData& tour, int dist10m) {
    const std::vector<tour::TTourSample>& v = tour.slot(0).Samples;
    double best = 0;
    std::size_t i = 0;
    for (std::size_t j = 1; j < v.size(); ++j) {
        // For each end sample j, target is the distance at which a stretch of dist10m ending there
        // began. Both j and i only move forward, so the whole ride takes one pass.
        const long long target = static_cast<long long>(v[j].Dist) - dist10m;
        if (target < v.front().Dist)
            continue;
        // The latest sample i with Dist <= target; distances never fall within a tour, but a
        // damaged one may, so i only moves forward while the next sample is still behind.
        while (i + 1 < j && v[i + 1].Dist <= target)
            ++i;
        // Reached when a damaged ride's distance drops: i does not move back, so no start can be
        // found for this end.
        if (v[i].Dist > target)
            continue;
        double startS = v[i].Time;
        // The start usually lies between two samples. With distance 100 at 50 s and 200 at 80 s, a
        // target of 150 starts at 65 s. The second test keeps the divisor above zero.
        if (v[i].Dist < target && v[i + 1].Dist > v[i].Dist)
            startS += double(v[i + 1].Time - v[i].Time) * double(target - v[i].Dist) /
                      double(v[i + 1].Dist - v[i].Dist);
        const double t = double(v[j].Time) - startS;
        // Zero in best means nothing found yet. Stretches of no or negative time, as when the
        // clock steps back, are dropped.
        if (t > 0 && (best == 0 || t < best))
            best = t;
    }
    return best;
}

DiaryFigures diaryFiguresOf(const tour::TTourData& tour, const RiderHeart& h) {
    DiaryFigures f;
    f.sport = tour::ModeText(tour.DeviceType, tour.DeviceVariant, tour.RecMode);
    const tour::ZoneTable z = tour::ZoneTableRows(tour.slot(0).Zone, tour.slot(0).TotalTime);
    f.zoneBelowS = z.below.seconds;
    f.zoneInS = z.inside.seconds;
    f.zoneAboveS = z.above.seconds;
    f.trimp = trimpOf(tour, h);
    f.best10kS = fastestStretchS(tour, k10km);
    f.best40kS = fastestStretchS(tour, k40km);
    return f;
}

std::vector<LoadDay> loadSeries(const std::vector<BookRide>& rides) {
    std::map<long long, double> perDay;
    // Several rides on one day add up to a single load.
    for (const BookRide& r : rides)
        if (r.summary.start != 0)
            perDay[dayOf(r.summary.start)] += r.summary.diary.trimp;
    std::vector<LoadDay> out;
    // An empty map has no first or last entry to read below.
    if (perDay.empty())
        return out;
    const double kFit = 1 - std::exp(-1 / kFitnessDays);
    const double kFat = 1 - std::exp(-1 / kFatigueDays);
    const long long first = perDay.begin()->first, last = perDay.rbegin()->first;
    out.reserve(std::size_t(last - first + 1));
    double fitness = 0, fatigue = 0;
    for (long long d = first; d <= last; ++d) {
        const auto it = perDay.find(d);
        const double load = it == perDay.end() ? 0 : it->second;
        // Days without a ride must run through this too, as they make the values decay. From zero,
        // a load of 100 gives fitness 2.4 and fatigue 13.3; after a day of rest they are 2.3 and
        // 11.5.
        fitness += (load - fitness) * kFit;
        fatigue += (load - fatigue) * kFat;
        out.push_back(LoadDay{DateTime(d), load, fitness, fatigue});
    }
    return out;
}

std::vector<ZoneWeek> zoneWeeks(const std::vector<BookRide>& rides) {
    std::map<std::string, ZoneWeek> byWeek;
    for (const BookRide& r : rides) {
        const std::string week = periodOf(r.summary.start, Period::Week);
        if (week.empty())
            continue;
        ZoneWeek& w = byWeek[week];
        w.belowS += r.summary.diary.zoneBelowS;
        w.inS += r.summary.diary.zoneInS;
        w.aboveS += r.summary.diary.zoneAboveS;
    }
    std::vector<ZoneWeek> out;
    for (const PeriodTotals& p : periodSeries(totalsPer(rides, Period::Week), Period::Week)) {
        // A week filled in by periodSeries has no entry yet, and the lookup creates one with zero
        // seconds.
        ZoneWeek w = byWeek[p.period];
        w.week = p.period;
        out.push_back(std::move(w));
    }
    return out;
}

const char* bestName(BestKind k) {
    switch (k) {
    case BestKind::LongestRide: return "longest_ride";
    case BestKind::MostAscent: return "most_ascent";
    case BestKind::FastestAverage: return "fastest_average";
    case BestKind::Fastest10km: return "fastest_10km";
    case BestKind::Fastest40km: return "fastest_40km";
    case BestKind::HighestLoad: return "highest_load";
    }
    return "";
}

std::vector<Best> bestsOf(const std::vector<BookRide>& rides) {
    // A ride's value of a kind; nothing where it has none.
    auto valueOf = [](BestKind k, const RideSummary& s) -> std::optional<double> {
        const double km = s.dist10m / 100.0;
        switch (k) {
        case BestKind::LongestRide:
            if (s.dist10m > 0) return km;
            break;
        case BestKind::MostAscent:
            if (s.ascentM > 0) return double(s.ascentM);
            break;
        case BestKind::FastestAverage:
            if (km >= kFastestAverageMinKm && s.avgKmh > 0) return s.avgKmh;
            break;
        case BestKind::Fastest10km:
            // Times become speeds, so that a higher value is better for every kind: 1200 s for 10
            // km gives 30 km/h.
            if (s.diary.best10kS > 0) return 10.0 / (s.diary.best10kS / 3600.0);
            break;
        case BestKind::Fastest40km:
            if (s.diary.best40kS > 0) return 40.0 / (s.diary.best40kS / 3600.0);
            break;
        case BestKind::HighestLoad:
            if (s.diary.trimp > 0) return s.diary.trimp;
            break;
        }
        return std::nullopt;
    };
    // A tie goes to the earlier ride, whatever order the rides come in; undated ones last.
    auto better = [&](double v, std::size_t i, const Best& than) {
        if (v != than.value)
            return v > than.value;
        // Only equal values get here. With equal dates, or two undated rides, the one already held
        // stays.
        const DateTime a = rides[i].summary.start, b = rides[than.ride].summary.start;
        return a != 0 && (b == 0 || a < b);
    };
    std::vector<Best> out;
    for (BestKind k : {BestKind::LongestRide, BestKind::MostAscent, BestKind::FastestAverage,
                       BestKind::Fastest10km, BestKind::Fastest40km, BestKind::HighestLoad}) {
        std::optional<Best> all;
        std::map<int, Best> perYear;
        for (std::size_t i = 0; i < rides.size(); ++i) {
            const RideSummary& s = rides[i].summary;
            const auto v = valueOf(k, s);
            if (!v)
                continue;
            if (!all || better(*v, i, *all))
                all = Best{k, std::nullopt, *v, i};
            // An undated ride can hold the all-time best but belongs to no year.
            if (s.start == 0)
                continue;
            const int year = decodeDateTime(s.start).year;
            // The first ride of a year is inserted as its best; later ones replace it only if
            // better. The map's order puts the years oldest first.
            auto [it, fresh] = perYear.try_emplace(year, Best{k, year, *v, i});
            if (!fresh && better(*v, i, it->second))
                it->second = Best{k, year, *v, i};
        }
        if (!all)
            continue;
        out.push_back(*all);
        for (auto& [year, b] : perYear)
            out.push_back(b);
    }
    return out;
}

} // namespace vd::book
