// The training diary's core against closed forms: Banister's TRIMP for a constant and an
// interval heart rate, the decay of fitness and fatigue, the fastest stretches, the bests, the
// bikes and components, the bike list file and its faults, and the figures kept in the index.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "book/core/bikes.h"
#include "book/core/book_index.h"
#include "book/core/diary.h"
#include "library_gen.h"
#include "support/scratch_dir.h"

namespace vd::book {
namespace {
namespace fs = std::filesystem;

// A tour of samples every stepS seconds with the heart rates and a steady speed (m/s).
tour::TTourData tourOf(const std::vector<float>& puls, int stepS, double mps = 10) {
    tour::TTourData t;
    for (std::size_t i = 0; i < puls.size(); ++i) {
        tour::TTourSample s = tour::NewSample(int(i) + 2);
        s.Time = int(i) * stepS;
        s.Dist = int(std::lround(mps * s.Time / 10));
        s.Puls = puls[i];
        t.AddSample(0, s);
    }
    return t;
}

// Banister's formula written out for the test: minutes times x times a e^(b x).
double banister(double minutes, double hr, double rest, double max, bool male) {
    const double x = (hr - rest) / (max - rest);
    return minutes * x * (male ? 0.64 * std::exp(1.92 * x) : 0.86 * std::exp(1.67 * x));
}

BookRide rideOn(int y, int m, int d, double trimp, int dist10m = 0) {
    BookRide r;
    r.summary.start = *encodeDate(y, m, d) + 0.4;
    r.summary.diary.trimp = trimp;
    r.summary.dist10m = dist10m;
    r.summary.durationS = 3600;
    r.files.push_back(RideFile{"/x/" + std::to_string(y * 10000 + m * 100 + d), "", 1});
    return r;
}

TEST(DiaryLoad, ConstantHeartRateForAnHourGivesTheFormulasTrimp) {
    for (const RiderHeart h : {RiderHeart{60, 190, true}, RiderHeart{50, 200, false}}) {
        const tour::TTourData t = tourOf(std::vector<float>(361, 150.0f), 10);
        EXPECT_NEAR(trimpOf(t, h), banister(60, 150, h.restBpm, h.maxBpm, h.male), 1e-9)
            << h.male;
    }
}

TEST(DiaryLoad, IntervalsOfTheSameAverageWeighMore) {
    const RiderHeart h;
    // Five minutes at 120, five at 180, for an hour: the time-weighted average is 150.
    std::vector<float> intervals;
    for (int i = 0; i <= 360; ++i)
        intervals.push_back((i / 30) % 2 ? 180.0f : 120.0f);
    const double constant = trimpOf(tourOf(std::vector<float>(361, 150.0f), 10), h);
    const double hard = trimpOf(tourOf(intervals, 10), h);
    EXPECT_GT(hard, constant * 1.05);
    // Each half at its own constant rate, give or take the steps between the blocks.
    EXPECT_NEAR(hard, banister(30, 120, 60, 190, true) + banister(30, 180, 60, 190, true), 0.3);
}

TEST(DiaryLoad, SamplesWithoutHeartRateAndStepsBackAddNothing) {
    const RiderHeart h;
    std::vector<float> puls(361, 150.0f);
    for (int i = 100; i < 200; ++i)
        puls[std::size_t(i)] = tour::kNoValue;
    // The gap is bridged by one step from the last sample before it to the first after it.
    EXPECT_NEAR(trimpOf(tourOf(puls, 10), h), banister(60, 150, 60, 190, true), 1e-9);
    EXPECT_EQ(trimpOf(tourOf(std::vector<float>(361, tour::kNoValue), 10), h), 0);
    // Below rest counts nothing, above the maximum as the maximum.
    EXPECT_EQ(trimpOf(tourOf(std::vector<float>(61, 40.0f), 60), h), 0);
    EXPECT_NEAR(trimpOf(tourOf(std::vector<float>(61, 230.0f), 60), h),
                banister(60, 190, 60, 190, true), 1e-9);
    tour::TTourData back = tourOf(std::vector<float>(361, 150.0f), 10);
    // An appended tour starts its times again at 0: the step back adds nothing, the rest counts.
    for (std::size_t i = 200; i < back.slot(0).Samples.size(); ++i)
        back.slot(0).Samples[i].Time = int(i - 200) * 10;
    EXPECT_NEAR(trimpOf(back, h), banister(359.0 / 6, 150, 60, 190, true), 1e-9);
}

TEST(DiaryLoad, RiderHeartFromTheSettings) {
    tour::UserSettings u;
    RiderHeart h = riderHeartOf(u);
    EXPECT_EQ(h.restBpm, 60);
    EXPECT_EQ(h.maxBpm, 190);
    EXPECT_TRUE(h.male);
    u.RestHeart = "48";
    u.MaxHeart = "201";
    u.Sex = "0";
    h = riderHeartOf(u);
    EXPECT_EQ(h.restBpm, 48);
    EXPECT_EQ(h.maxBpm, 201);
    EXPECT_FALSE(h.male);
    // No range between the two, or not a number: the defaults, never a division by zero.
    for (auto [rest, max] : {std::pair{"150", "150"}, std::pair{"70", "abc"}, std::pair{"-5", "180"}}) {
        u.RestHeart = rest;
        u.MaxHeart = max;
        h = riderHeartOf(u);
        EXPECT_EQ(h.restBpm, 60) << rest << " " << max;
        EXPECT_EQ(h.maxBpm, 190);
    }
}

TEST(DiaryLoad, ASingleDaysLoadDecaysWithTheTimeConstants) {
    const double L = 200;
    const std::vector<BookRide> rides{rideOn(2024, 1, 1, L), rideOn(2024, 4, 30, 0)};
    const std::vector<LoadDay> days = loadSeries(rides);
    ASSERT_EQ(days.size(), 121u); // 2024-01-01 to 2024-04-30, a leap year
    EXPECT_EQ(days.front().day, *encodeDate(2024, 1, 1));
    EXPECT_EQ(days.back().day, *encodeDate(2024, 4, 30));
    const double fit0 = L * (1 - std::exp(-1.0 / 42)), fat0 = L * (1 - std::exp(-1.0 / 7));
    for (int t : {0, 1, 7, 42, 120}) {
        const LoadDay& d = days[std::size_t(t)];
        EXPECT_NEAR(d.fitness, fit0 * std::exp(-t / 42.0), 1e-9) << t;
        EXPECT_NEAR(d.fatigue, fat0 * std::exp(-t / 7.0), 1e-9) << t;
        EXPECT_NEAR(d.form(), d.fitness - d.fatigue, 1e-12);
        EXPECT_EQ(d.trimp, t == 0 ? L : 0);
    }
    // Two rides on a day add; a steady daily load leads both towards it.
    std::vector<BookRide> steady;
    for (int d = 1; d <= 28; ++d)
        for (int m = 1; m <= 12; ++m)
            steady.push_back(rideOn(2023, m, d, 50));
    std::vector<BookRide> all = steady;
    all.push_back(rideOn(2023, 12, 28, 25));
    const std::vector<LoadDay> year = loadSeries(all);
    EXPECT_EQ(year.back().trimp, 75);
    EXPECT_TRUE(loadSeries({}).empty());
}

TEST(DiaryBests, FastestStretchesFromTheSamples) {
    // 10 m/s for 3000 s, then 20 m/s for 500 s: 10 km in 500 s at the end only.
    tour::TTourData t;
    for (int s = 0; s <= 3500; s += 10) {
        tour::TTourSample x = tour::NewSample(s / 10 + 2);
        x.Time = s;
        x.Dist = s <= 3000 ? s : 3000 + 2 * (s - 3000);
        x.Puls = tour::kNoValue;
        t.AddSample(0, x);
    }
    EXPECT_NEAR(fastestStretchS(t, k10km), 500, 1e-9);
    // 40 km needs 4000 s of the slow pace... the ride covers 40 km exactly: all of it.
    EXPECT_NEAR(fastestStretchS(t, k40km), 3500, 1e-9);
    EXPECT_EQ(fastestStretchS(t, 4001), 0);
    // Uneven samples: the start of the stretch is interpolated.
    const tour::TTourData even = tourOf(std::vector<float>(201, 100.0f), 7, 10);
    EXPECT_NEAR(fastestStretchS(even, k10km), 1000, 1e-6);
}

TEST(DiaryBests, PerYearAndAllTimeWithTheTwentyKilometreRule) {
    std::vector<BookRide> rides{rideOn(2023, 3, 1, 80, 5000), rideOn(2023, 6, 1, 120, 1900),
                                rideOn(2024, 5, 1, 60, 8000), rideOn(2024, 7, 1, 60, 3000)};
    rides[0].summary.avgKmh = 25;
    rides[1].summary.avgKmh = 40; // 19 km: too short for the fastest average
    rides[2].summary.avgKmh = 22;
    rides[3].summary.avgKmh = 28;
    rides[1].summary.ascentM = 900;
    rides[3].summary.diary.best10kS = 1200; // 30 km/h
    const std::vector<Best> bests = bestsOf(rides);
    auto find = [&](BestKind k, std::optional<int> year) -> const Best* {
        for (const Best& b : bests)
            if (b.kind == k && b.year == year)
                return &b;
        return nullptr;
    };
    struct Case {
        BestKind kind;
        std::optional<int> year;
        double value;
        std::size_t ride;
    };
    for (const Case& c : {Case{BestKind::LongestRide, std::nullopt, 80, 2},
                          Case{BestKind::LongestRide, 2023, 50, 0},
                          Case{BestKind::FastestAverage, std::nullopt, 28, 3},
                          Case{BestKind::FastestAverage, 2023, 25, 0},
                          Case{BestKind::MostAscent, 2023, 900, 1},
                          Case{BestKind::Fastest10km, 2024, 30, 3},
                          Case{BestKind::HighestLoad, std::nullopt, 120, 1},
                          Case{BestKind::HighestLoad, 2024, 60, 2}}) {
        const Best* b = find(c.kind, c.year);
        ASSERT_TRUE(b) << bestName(c.kind) << " " << c.year.value_or(0);
        EXPECT_NEAR(b->value, c.value, 1e-9) << bestName(c.kind);
        EXPECT_EQ(b->ride, c.ride) << bestName(c.kind) << " " << c.year.value_or(0);
    }
    EXPECT_FALSE(find(BestKind::MostAscent, 2024));
    EXPECT_FALSE(find(BestKind::Fastest40km, std::nullopt));

    // A tie goes to the earlier ride also when the list shows the newest first.
    rides[3].summary.dist10m = 8000;
    std::reverse(rides.begin(), rides.end());
    for (const Best& b : bestsOf(rides))
        if (b.kind == BestKind::LongestRide && b.year == 2024)
            EXPECT_EQ(rides[b.ride].summary.start, *encodeDate(2024, 5, 1) + 0.4);
}

class DiaryBikes : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [m, d, km, sport] : {std::tuple{1, 10, 4000, "Bike1"}, std::tuple{2, 1, 6000, "Bike1"},
                                       std::tuple{2, 15, 5000, "Bike2"}, std::tuple{3, 1, 7000, "Bike1"},
                                       std::tuple{3, 2, 3000, "Joggen"}}) {
            rides_.push_back(rideOn(2025, m, d, 0, km));
            rides_.back().summary.diary.sport = sport;
        }
        Bike road{"Renner", {"Bike1"}, {}, {}};
        road.components.push_back(Component{"Kette", *encodeDate(2025, 2, 1), 120, {}});
        road.components.push_back(Component{"Reifen", *encodeDate(2025, 1, 1), 0, {}});
        bikes_.bikes = {road, Bike{"Gelände", {"Bike2"}, {}, {}}};
    }
    std::vector<BookRide> rides_;
    BikeList bikes_;
};

TEST_F(DiaryBikes, DistancesAreTheSumsOfTheRidesAndTheChainIsDue) {
    std::vector<BikeUse> use = bikeUse(bikes_, rides_);
    ASSERT_EQ(use.size(), 2u);
    EXPECT_EQ(use[0].totals.dist10m, 4000 + 6000 + 7000);
    EXPECT_EQ(use[0].totals.rides, 3);
    EXPECT_EQ(use[1].totals.dist10m, 5000);
    // The chain counts from the day it was fitted, that day's ride included.
    EXPECT_EQ(use[0].components[0].dist10m, 6000 + 7000);
    EXPECT_TRUE(use[0].components[0].due); // 130 km of 120
    EXPECT_EQ(use[0].components[1].dist10m, 17000);
    EXPECT_FALSE(use[0].components[1].due); // no service distance
    // Just below the service distance: no reminder; reaching it: due.
    bikes_.bikes[0].components[0].serviceKm = 130.01;
    EXPECT_FALSE(bikeUse(bikes_, rides_)[0].components[0].due);
    bikes_.bikes[0].components[0].serviceKm = 130;
    EXPECT_TRUE(bikeUse(bikes_, rides_)[0].components[0].due);

    // A run assigned by the user goes to that bike, and the chain counts it.
    bikes_.assigned[rideKey(rides_[4].summary)] = "Renner";
    use = bikeUse(bikes_, rides_);
    EXPECT_EQ(use[0].totals.dist10m, 17000 + 3000);
    EXPECT_EQ(use[0].components[0].dist10m, 16000);
    // An assignment to a bike that is gone falls back to the sport, which has none.
    bikes_.assigned[rideKey(rides_[4].summary)] = "Verkauft";
    EXPECT_EQ(bikeOf(bikes_, rides_[4]), -1);
}

TEST_F(DiaryBikes, TotalsOfTodaysPeriodsAndSinceADay) {
    const std::vector<BikeUse> use = bikeUse(bikes_, rides_);
    // Sunday 2 March 2025 ends ISO week 9, which holds the ride of Saturday 1 March.
    BikePeriods p = bikePeriods(use[0], rides_, *encodeDate(2025, 3, 2), *encodeDate(2025, 2, 1));
    EXPECT_EQ(p.week.dist10m, 7000);
    EXPECT_EQ(p.month.dist10m, 7000);
    EXPECT_EQ(p.year.dist10m, 17000);
    EXPECT_EQ(p.since.dist10m, 13000); // from 1 February, that day's ride included
    EXPECT_EQ(p.since.rides, 2);
    // Monday 3 March starts week 10; no day given: nothing since.
    p = bikePeriods(use[0], rides_, *encodeDate(2025, 3, 3), 0);
    EXPECT_EQ(p.week.dist10m, 0);
    EXPECT_EQ(p.month.dist10m, 7000);
    EXPECT_EQ(p.since.rides, 0);
}

TEST_F(DiaryBikes, TheListFileRoundTripsAndKeepsWhatItDoesNotKnow) {
    vd::test::ScratchDir dir("diary_bikes");
    const std::string path = (dir.path() / "velodat" / "bikes.json").string();
    BikeList read;
    EXPECT_EQ(loadBikes(path, read).result, BikesRead::Missing);
    ASSERT_EQ(read.bikes.size(), 2u);
    EXPECT_EQ(read.bikes[1].sports, std::vector<std::string>{"Bike2"});

    bikes_.assigned["3|123|4|5|6|7"] = "Gelände";
    ASSERT_TRUE(saveBikes(path, bikes_).ok());
    ASSERT_EQ(loadBikes(path, read).result, BikesRead::Ok);
    EXPECT_EQ(bikesJson(read), bikesJson(bikes_));
    EXPECT_EQ(read.bikes[0].components[0].fitted, *encodeDate(2025, 2, 1));
    EXPECT_EQ(read.assigned.at("3|123|4|5|6|7"), "Gelände");

    const std::string text = R"({"owner":"Anna","bikes":[{"name":"Renner","frame":"Stahl",
        "components":[{"name":"Kette","fitted":"2025-02-01","service_km":3000,"brand":"X"}]}]})";
    std::string error;
    ASSERT_TRUE(parseBikes(text, read, error)) << error;
    const std::string again = bikesJson(read);
    for (const char* kept : {"\"owner\": \"Anna\"", "\"frame\": \"Stahl\"", "\"brand\": \"X\""})
        EXPECT_NE(again.find(kept), std::string::npos) << kept << "\n" << again;
}

TEST_F(DiaryBikes, ADamagedListIsToldAndLeftAlone) {
    struct Case {
        std::string text;
        const char* error;
    };
    for (const Case& c : {Case{"[1,2]", "not a JSON object"},
                          Case{"{\"bikes\":{}}", "\"bikes\" is not a list"},
                          Case{"{\"bikes\":[{\"name\":5}]}", "bike 1: \"name\" is not a text"},
                          Case{"{\"bikes\":[{\"components\":[{\"fitted\":\"2025-02-30\"}]}]}",
                               "bike 1, component 1: \"fitted\" is not a date YYYY-MM-DD"},
                          Case{"{\"bikes\":[{\"components\":[{\"service_km\":-1}]}]}",
                               "bike 1, component 1: \"service_km\" is not a distance"},
                          Case{"{\"rides\":{\"k\":1}}", "the bike of ride \"k\" is not a text"},
                          Case{"{\"bikes\":[", "not a JSON object"},
                          Case{"{\"x\":" + std::string(100, '[') + std::string(100, ']') + "}",
                               "nested deeper than 64 levels"}}) {
        BikeList l = bikes_;
        std::string error;
        EXPECT_FALSE(parseBikes(c.text, l, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(l.bikes.size(), 2u) << "untouched";
    }
    vd::test::ScratchDir dir("diary_bikes_bad");
    const fs::path path = dir.path() / "bikes.json";
    std::ofstream(path) << "{\"bikes\":[";
    BikeList l;
    const BikesLoad r = loadBikes(path.string(), l);
    EXPECT_EQ(r.result, BikesRead::Damaged);
    // A folder where the file belongs cannot be read, and is not the default list.
    fs::create_directories(dir.path() / "folder.json");
    EXPECT_EQ(loadBikes((dir.path() / "folder.json").string(), l).result, BikesRead::Unreadable);
}

// The device's counters come from the memory image that holds the newest ride found in one.
TEST(DiaryBikesDevice, CountersOfTheNewestMemoryImage) {
    vd::test::ScratchDir dir("diary_counters");
    const fs::path lib = dir.path() / "lib";
    test::makeLibrary(lib.string(), {.rides = 40, .firstYear = 2019, .years = 2, .copyEvery = 0});
    auto index = BookIndex::open((dir.path() / "book.sqlite").string());
    index->sync({lib.string()}, {});
    const Book b = index->book({lib.string()});
    std::string newest;
    DateTime newestStart = 0;
    for (const BookRide& r : b.rides)
        for (const RideFile& f : r.files)
            if (f.path.find("/geraet/") != std::string::npos && r.summary.start >= newestStart) {
                newest = f.path;
                newestStart = r.summary.start;
            }
    ASSERT_FALSE(newest.empty());
    const auto c = deviceCounters(b.rides, {}, {});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->file, newest);
    EXPECT_EQ(c->unit, "km");
    // A TAV4 of variant 0 keeps one counter for both bikes.
    ASSERT_EQ(c->dist.size(), 1u);
    EXPECT_EQ(c->dist.begin()->first, "Gesamt");
    // Its file gone: nothing, not a counter of 0.
    fs::remove(newest);
    EXPECT_FALSE(deviceCounters(b.rides, {}, {}));
    std::vector<BookRide> texts;
    for (const BookRide& r : b.rides)
        if (r.files[0].kind != 2)
            texts.push_back(r);
    EXPECT_FALSE(deviceCounters(texts, {}, {}));
}

TEST(DiaryDates, TextsOfDays) {
    EXPECT_EQ(dateText(*encodeDate(2025, 3, 9) + 0.75), "2025-03-09");
    EXPECT_EQ(dateText(0), "");
    EXPECT_EQ(parseDateText("2024-02-29"), encodeDate(2024, 2, 29));
    for (const char* bad : {"2023-02-29", "2024-2-29", "2024-02-2x", "", "20240229xx"})
        EXPECT_FALSE(parseDateText(bad)) << bad;
}

// The index keeps the figures: a reopened index gives them without decoding, a changed ride or
// another resting heart rate figures the rides again.
TEST(DiaryIndex, FiguresAreKeptAndFollowChanges) {
    vd::test::ScratchDir dir("diary_index");
    const fs::path lib = dir.path() / "lib";
    fs::create_directories(lib);
    const std::string db = (dir.path() / "book.sqlite").string();
    // Five minutes at 100 (below 110..150), five at 130, five at 170, twice: 20-second records.
    const std::vector<int> speed(90, 300);
    std::vector<int> puls;
    for (int r = 0; r < 90; ++r)
        puls.push_back(r / 15 % 3 == 0 ? 100 : r / 15 % 3 == 1 ? 130 : 170);
    auto writeRide = [&](const std::vector<int>& p) {
        std::ofstream(lib / "ride.txt", std::ios::binary | std::ios::trunc)
            << test::vxTextOf(test::makeRecording(2024, 6, 1, 9, 0, speed, p, 1));
    };
    writeRide(puls);
    ReadOptions options;
    const std::vector<std::string> folders{lib.string()};
    auto figures = [&] {
        auto index = BookIndex::open(db);
        index->sync(folders, options);
        const Book b = index->book(folders);
        EXPECT_EQ(b.rides.size(), 1u);
        return b.rides.empty() ? DiaryFigures{} : b.rides[0].summary.diary;
    };
    DiaryFigures f = figures();
    EXPECT_EQ(f.sport, "Bike2");
    EXPECT_EQ(f.zoneBelowS + f.zoneInS + f.zoneAboveS, 1800);
    // Each third give or take the crossings of the steps between the blocks.
    for (int s : {f.zoneBelowS, f.zoneInS, f.zoneAboveS})
        EXPECT_NEAR(s, 600, 60);
    const double expected =
        banister(10, 100, 60, 190, true) + banister(10, 130, 60, 190, true) + banister(10, 170, 60, 190, true);
    EXPECT_NEAR(f.trimp, expected, expected * 0.03);
    EXPECT_NEAR(f.best10kS, 1200, 1e-6); // 30 km/h
    EXPECT_EQ(f.best40kS, 0);

    // Kept: the same figures from the index without the file being decoded again.
    {
        auto index = BookIndex::open(db);
        EXPECT_EQ(index->sync(folders, options).filesDecoded, 0);
        EXPECT_EQ(index->book(folders).rides.at(0).summary.diary.trimp, f.trimp);
    }
    // Another resting heart rate: every ride figured again.
    options.user.RestHeart = "40";
    const DiaryFigures lower = figures();
    EXPECT_NEAR(lower.trimp,
                banister(10, 100, 40, 190, true) + banister(10, 130, 40, 190, true) +
                    banister(10, 170, 40, 190, true),
                expected * 0.03);
    EXPECT_GT(lower.trimp, f.trimp);
    // A changed ride: all within the zone now.
    writeRide(std::vector<int>(90, 130));
    f = figures();
    EXPECT_EQ(f.zoneInS, 1800);
    EXPECT_EQ(f.zoneBelowS + f.zoneAboveS, 0);
    EXPECT_NEAR(f.trimp, banister(30, 130, 40, 190, true), 1e-6);
}

} // namespace
} // namespace vd::book
