// The training diary's figures: per ride the sport, the time below, within and above the
// heart-rate zone, the heart-rate training load and the fastest stretches; over days the
// fitness, fatigue and form; the best rides per year and of all time.
//
// Training load is Banister's TRIMP, summed over the samples (docs/diary.md has the formula and
// its source):
//   TRIMP = sum over sample steps of dt_min * x * a * e^(b * x),  x = (HR - rest) / (max - rest)
// with a = 0.64, b = 1.92 for men and a = 0.86, b = 1.67 for women; x is held to 0..1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "tour/tour_data.h"
#include "tour/user_settings.h"

namespace vd::book {

struct BookRide;

// The rider's heart as the load needs it.
struct RiderHeart {
    int restBpm = 60;
    int maxBpm = 190;
    bool male = true;
};

// From the rider's settings; a value that is not a whole number, or limits that leave no range
// between them, keep the defaults.
RiderHeart riderHeartOf(const tour::UserSettings& user);
// The values the figures depend on, as one text: a change means every ride is figured again.
std::string heartTag(const RiderHeart& h);

// The load of one step of dtS seconds at a heart rate.
double trimpStep(double pulsBpm, double dtS, const RiderHeart& h);

// The load of slot 0: each step between two samples with heart rate adds the mean of its two
// ends' weighted loads, so a constant heart rate gives the formula's value exactly.
double trimpOf(const tour::TTourData& tour, const RiderHeart& h);

// The shortest time (s, interpolated between samples) in which the ride covered dist10m; 0 when
// the ride is shorter.
double fastestStretchS(const tour::TTourData& tour, int dist10m);

constexpr int k10km = 1000;  // units of 10 m
constexpr int k40km = 4000;

struct DiaryFigures {
    std::string sport;  // the recording mode's name ("Bike1"), empty when unknown
    int zoneBelowS = 0; // heart-rate zone as the pulse page shows it
    int zoneInS = 0;
    int zoneAboveS = 0;
    double trimp = 0;
    double best10kS = 0; // fastest 10 km within the ride, 0: shorter ride
    double best40kS = 0;
};
DiaryFigures diaryFiguresOf(const tour::TTourData& tour, const RiderHeart& h);

// Fitness and fatigue are the daily load, exponentially weighted with time constants of 42 and
// 7 days: value(d) = value(d-1) + (load(d) - value(d-1)) * (1 - e^(-1/T)). A single day's load
// thus decays as e^(-t/T), and a steady daily load L leads both towards L.
constexpr double kFitnessDays = 42;
constexpr double kFatigueDays = 7;

struct LoadDay {
    DateTime day = 0; // midnight
    double trimp = 0;
    double fitness = 0, fatigue = 0;
    double form() const { return fitness - fatigue; }
};
// One entry per calendar day from the first dated ride to the last; undated rides count in none.
std::vector<LoadDay> loadSeries(const std::vector<BookRide>& rides);

// Seconds below, within and above the zone per ISO week ("2024-W05"), weeks without a ride
// filled in between the first and the last.
struct ZoneWeek {
    std::string week;
    long long belowS = 0, inS = 0, aboveS = 0;
};
std::vector<ZoneWeek> zoneWeeks(const std::vector<BookRide>& rides);

enum class BestKind { LongestRide, MostAscent, FastestAverage, Fastest10km, Fastest40km, HighestLoad };
constexpr double kFastestAverageMinKm = 20;

// "longest_ride", "most_ascent", "fastest_average", "fastest_10km", "fastest_40km",
// "highest_load": the names of the CLI.
const char* bestName(BestKind k);

struct Best {
    BestKind kind;
    std::optional<int> year; // nothing: all time
    double value = 0;        // km, m, km/h or load
    std::size_t ride = 0;    // index into the rides given
};
// Per kind the all-time best, then the best of each year (oldest first); a kind no ride has a
// value for is left out. A tie goes to the earlier ride, in whatever order the rides come.
std::vector<Best> bestsOf(const std::vector<BookRide>& rides);

} // namespace vd::book
