// The tour book's index over a generated library: totals against the rides as they were made,
// the same ride in several files, files read again only when changed, a damaged or outdated
// database, a folder that vanishes and returns, and files that cannot be read.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <map>

#include "book/core/book_index.h"
#include "book/core/book_totals.h"
#include "common/file_io.h"
#include "shell/core/file_kind.h"
#include "tour/device_codes.h"
#include "tour/files/export.h"
#include "tour/files/tour_file.h"
#include "library_gen.h"
#include "support/scratch_dir.h"

namespace vd::book {
namespace {
namespace fs = std::filesystem;

class BookIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        lib_ = dir_.path() / "lib";
        db_ = (dir_.path() / "cache" / "book.sqlite").string();
    }
    std::unique_ptr<BookIndex> open() {
        std::string error;
        auto index = BookIndex::open(db_, &error);
        EXPECT_TRUE(index) << error;
        return index;
    }
    Book syncedBook(const std::vector<std::string>& folders, SyncReport* report = nullptr) {
        auto index = open();
        SyncReport r = index->sync(folders, options_);
        if (report)
            *report = r;
        return index->book(folders);
    }

    vd::test::ScratchDir dir_{"book_index_test"};
    fs::path lib_;
    std::string db_;
    ReadOptions options_;
};

// Year and month labels computed here from the start's calendar date, not by the code under test.
std::string yearOf(DateTime t) {
    return std::to_string(decodeDateTime(t).year);
}
std::string monthOf(DateTime t) {
    const DateParts d = decodeDateTime(t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", d.year, d.month);
    return buf;
}

TEST_F(BookIndexTest, TotalsMatchTheRidesAsMadeAndCopiesAreOneRow) {
    const auto made = test::makeLibrary(lib_.string(), {.rides = 400, .firstYear = 2006, .years = 20});
    const Book book = syncedBook({lib_.string()});
    ASSERT_TRUE(book.unreadable.empty()) << book.unreadable.front().path;
    ASSERT_EQ(book.rides.size(), made.size());

    std::map<long long, const test::MadeRide*> byStart;
    for (const test::MadeRide& m : made)
        byStart[std::llround(m.start * 86400)] = &m;
    int copies = 0;
    for (const BookRide& r : book.rides) {
        auto m = byStart.find(std::llround(r.summary.start * 86400));
        ASSERT_NE(m, byStart.end());
        EXPECT_EQ(r.summary.dist10m, m->second->dist10m);
        EXPECT_EQ(r.summary.durationS, m->second->durationS);
        EXPECT_EQ(int(r.files.size()), m->second->copies);
        copies += r.files.size() > 1;
    }
    EXPECT_GE(copies, 10); // archive recordings and memory-image tours saved again

    for (auto [period, label] : {std::pair{Period::Year, &yearOf}, std::pair{Period::Month, &monthOf}}) {
        std::map<std::string, std::pair<int, long long>> expected; // rides, 10 m
        for (const test::MadeRide& m : made) {
            auto& e = expected[label(m.start)];
            ++e.first;
            e.second += m.dist10m;
        }
        const auto totals = totalsPer(book.rides, period);
        ASSERT_EQ(totals.size(), expected.size());
        for (const PeriodTotals& t : totals) {
            EXPECT_EQ(t.totals.rides, expected[t.period].first) << t.period;
            EXPECT_EQ(t.totals.dist10m, expected[t.period].second) << t.period;
            EXPECT_EQ(t.totals.durationS, 7200LL * t.totals.rides) << t.period;
        }
    }
    long long weekDist = 0, madeDist = 0;
    for (const PeriodTotals& t : totalsPer(book.rides, Period::Week))
        weekDist += t.totals.dist10m;
    for (const test::MadeRide& m : made)
        madeDist += m.dist10m;
    EXPECT_EQ(weekDist, madeDist);
}

TEST_F(BookIndexTest, ReadsAFileAgainOnlyWhenItChanged) {
    test::makeLibrary(lib_.string(), {.rides = 30, .firstYear = 2010, .years = 1});
    SyncReport r;
    const size_t rides = syncedBook({lib_.string()}, &r).rides.size();
    EXPECT_EQ(r.filesDecoded, r.filesSeen);

    syncedBook({lib_.string()}, &r);
    EXPECT_EQ(r.filesDecoded, 0);

    // A new time with the same content: the hash says nothing changed.
    const fs::path text = lib_ / "texte" / "vx00000.txt";
    fs::last_write_time(text, fs::last_write_time(text) + std::chrono::hours(1));
    syncedBook({lib_.string()}, &r);
    EXPECT_EQ(r.filesDecoded, 0);

    // Another ride written over it, one file removed, one added.
    const auto rec = test::makeRecording(2011, 3, 4, 9, 0, 90, 300, 130);
    fs::remove(lib_ / "texte" / "vx00001.txt");
    fs::copy_file(lib_ / "texte" / "vx00002.txt", lib_ / "texte" / "neu.txt");
    {
        std::ofstream(lib_ / "texte" / "vx00002.txt", std::ios::trunc) << "VXFile\r\n4\r\n";
    }
    const Book book = syncedBook({lib_.string()}, &r);
    EXPECT_EQ(r.filesRemoved, 1);
    EXPECT_EQ(r.filesDecoded, 2);
    // vx00001 gone; vx00002's ride now only in neu.txt; the cut-down vx00002 holds no ride.
    EXPECT_EQ(book.rides.size(), rides - 1);
}

TEST_F(BookIndexTest, DamagedOrOutdatedDatabaseIsRebuiltWithEveryRide) {
    test::makeLibrary(lib_.string(), {.rides = 40, .firstYear = 2012, .years = 2});
    const size_t rides = syncedBook({lib_.string()}).rides.size();
    ASSERT_EQ(rides, 40u);

    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"truncated", [&] { fs::resize_file(db_, fs::file_size(db_) / 3); }},
        {"overwritten", [&] { std::ofstream(db_, std::ios::in | std::ios::out) << "no database at all"; }},
        {"older layout",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(db_.c_str(), &db);
             sqlite3_exec(db, "PRAGMA user_version=0", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        {
            auto index = open();
            index->sync({lib_.string()}, options_);
        } // checkpointed and closed: the damage hits the main file
        damage();
        auto index = open();
        ASSERT_TRUE(index);
        EXPECT_TRUE(index->rebuilt());
        index->sync({lib_.string()}, options_);
        EXPECT_EQ(index->book({lib_.string()}).rides.size(), rides);
    }
}

TEST_F(BookIndexTest, VanishedFolderIsListedAndItsRidesReturnWithIt) {
    const fs::path a = lib_ / "a", b = lib_ / "b", away = dir_.path() / "away";
    test::makeLibrary(a.string(), {.rides = 20, .firstYear = 2014, .years = 1});
    test::makeLibrary(b.string(), {.rides = 20, .firstYear = 2016, .years = 1});
    const std::vector<std::string> folders = {a.string(), b.string()};
    ASSERT_EQ(syncedBook(folders).rides.size(), 40u);

    fs::rename(b, away);
    Book book = syncedBook(folders);
    EXPECT_EQ(book.rides.size(), 20u);
    ASSERT_EQ(book.missingFolders.size(), 1u);
    EXPECT_EQ(book.missingFolders[0], b.string());

    fs::rename(away, b);
    SyncReport r;
    book = syncedBook(folders, &r);
    EXPECT_EQ(book.rides.size(), 40u);
    EXPECT_TRUE(book.missingFolders.empty());
    EXPECT_EQ(r.filesDecoded, 0); // kept in the index while the folder was away
}

TEST_F(BookIndexTest, UnreadableFilesAreListedWithTheReasonOthersIgnored) {
    fs::create_directories(lib_);
    fs::copy_file(VELODAT_SOURCE_DIR "/data/demo.tur", lib_ / "demo.tur");
    {
        std::ofstream(lib_ / "cut.tur") << "Velodat - Tour\n3\nTitel";
        std::ofstream(lib_ / "bad.dat") << "AFRO\r" << std::string(40, 'x');
        std::ofstream(lib_ / "photo.jpg") << "\xFF\xD8\xFF\xE0 not a tour";
        std::ofstream(lib_ / "broken.daz") << "PK\x03\x04 cut off";
    }
    const Book book = syncedBook({lib_.string()});
    ASSERT_EQ(book.rides.size(), 1u);
    std::map<std::string, std::string> reasons;
    for (const Unreadable& u : book.unreadable)
        reasons[fs::path(u.path).filename().string()] = faultText(u.fault);
    EXPECT_EQ(reasons.size(), 3u);
    EXPECT_EQ(reasons["cut.tur"], "damaged or truncated");
    EXPECT_EQ(reasons["bad.dat"], "damaged or truncated");
    EXPECT_EQ(reasons["broken.daz"], "damaged or truncated");
    EXPECT_FALSE(reasons.count("photo.jpg"));

    if (::geteuid() != 0) { // root reads any file
        fs::permissions(lib_ / "demo.tur", fs::perms::none);
        const Book locked = syncedBook({lib_.string()});
        EXPECT_TRUE(locked.rides.empty());
        ASSERT_EQ(locked.unreadable.size(), 4u);
    }
}

TEST(BookPeriods, IsoWeeksMonthsAndYears) {
    struct Case {
        int y, m, d;
        const char* week;
        const char* month;
    };
    const Case cases[] = {
        {2021, 1, 3, "2020-W53", "2021-01"},  // a Sunday still in the last week of 2020
        {2024, 12, 30, "2025-W01", "2024-12"}, // a Monday already in 2025's first week
        {2008, 12, 29, "2009-W01", "2008-12"},
        {2010, 1, 4, "2010-W01", "2010-01"},
        {2024, 2, 29, "2024-W09", "2024-02"},
        {1999, 12, 31, "1999-W52", "1999-12"},
    };
    for (const Case& c : cases) {
        const DateTime t = *encodeDate(c.y, c.m, c.d) + 0.75;
        EXPECT_EQ(periodOf(t, Period::Week), c.week) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(periodOf(t, Period::Month), c.month);
        EXPECT_EQ(periodOf(t, Period::Year), std::to_string(c.y));
    }
    EXPECT_EQ(periodOf(0, Period::Week), "");
    EXPECT_EQ(parsePeriod("month"), Period::Month);
    EXPECT_FALSE(parsePeriod("day"));
}

TEST(BookPeriods, SeriesFillsEmptyPeriodsAcrossYearEnds) {
    auto labels = [](std::vector<std::string> in, Period p) {
        std::vector<PeriodTotals> t;
        for (auto& l : in)
            t.push_back({l, {}});
        std::vector<std::string> out;
        for (const PeriodTotals& s : periodSeries(t, p))
            out.push_back(s.period);
        return out;
    };
    EXPECT_EQ(labels({"2020-W52", "2021-W02"}, Period::Week),
              (std::vector<std::string>{"2020-W52", "2020-W53", "2021-W01", "2021-W02"}));
    EXPECT_EQ(labels({"2023-11", "2024-02"}, Period::Month),
              (std::vector<std::string>{"2023-11", "2023-12", "2024-01", "2024-02"}));
    EXPECT_EQ(labels({"2019", "2021"}, Period::Year),
              (std::vector<std::string>{"2019", "2020", "2021"}));
}

TEST(BookFilter, DatesTextAndDevice) {
    BookRide r;
    r.summary.start = *encodeDate(2020, 5, 10) + 0.4;
    r.summary.device = 3;
    r.summary.title = "Schauinsland";
    r.summary.startPlace = "Köln";
    r.summary.destination = "Łódź";
    r.files = {{"/rides/may/a.tur", "", 1}};
    BookRide undated = r;
    undated.summary.start = 0;
    const DateTime may10 = *encodeDate(2020, 5, 10), may11 = *encodeDate(2020, 5, 11);
    struct Case {
        RideFilter f;
        bool dated, undatedPasses;
    };
    const Case cases[] = {
        {{}, true, true},
        {{.from = may10}, true, false},
        {{.from = may11}, false, false},
        {{.to = may10}, true, false}, // the last day counts whole
        {{.text = "SCHAU"}, true, true},
        {{.text = "may/"}, true, true},
        {{.text = "Feldberg"}, false, false},
        // Letters beyond ASCII in either case.
        {{.text = "KÖLN"}, true, true},
        {{.text = "łÓDŹ"}, true, true},
        {{.text = "Kóln"}, false, false},
        {{.device = 3}, true, true},
        {{.device = 1}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matches(r, c.f), c.dated) << c.f.text << c.f.device << c.f.from << c.f.to;
        EXPECT_EQ(matches(undated, c.f), c.undatedPasses) << c.f.text << c.f.device;
    }
}

} // namespace
} // namespace vd::book

namespace vd::book {
namespace {

// Rides of other devices in the book: a FIT, a TCX and a GPX ride each a row with its device
// as the file names it; a tour exported by us to FIT and TCX is one row with the tour itself.
TEST_F(BookIndexTest, RidesOfOtherDevicesAndOurExportsOfATour) {
    fs::create_directories(lib_);
    const std::string rides = VELODAT_TEST_DATA "/rides/";
    for (const char* name : {"sdk_ride.fit", "device_ride.tcx", "device_ride.gpx"})
        fs::copy_file(rides + name, lib_ / name);
    const std::string demo = VELODAT_TEST_DATA "/../../data/demo.tur";
    fs::copy_file(demo, lib_ / "demo.tur");
    tour::TTourData tour;
    ASSERT_EQ(tour::loadTourFile(demo, tour, tour::LoadContext{options_.units}), Status::Ok);
    options_.zone = TimeZone::named("Europe/Berlin");
    ASSERT_TRUE(options_.zone);
    ASSERT_TRUE(writeFile((lib_ / "demo.fit").string(), tour::TourFit(tour, *options_.zone)).ok());
    ASSERT_TRUE(writeFile((lib_ / "demo.tcx").string(), tour::TourTcx(tour, *options_.zone)).ok());

    const Book b = syncedBook({lib_.string()});
    EXPECT_TRUE(b.unreadable.empty());
    ASSERT_EQ(b.rides.size(), 4u);
    std::map<std::string, const BookRide*> byFile;
    for (const BookRide& r : b.rides)
        byFile[fs::path(r.files.front().path).filename().string()] = &r;
    ASSERT_EQ(byFile.count("demo.fit"), 1u);
    const BookRide& demoRide = *byFile["demo.fit"];
    ASSERT_EQ(demoRide.files.size(), 3u);
    EXPECT_EQ(demoRide.summary.device, tour::kFamilyTav5);
    EXPECT_TRUE(demoRide.summary.deviceText.empty());
    EXPECT_EQ(byFile.at("sdk_ride.fit")->summary.deviceText, "FIT 1/3121");
    EXPECT_EQ(byFile.at("device_ride.tcx")->summary.deviceText, "TCX Bike Computer 500");
    EXPECT_EQ(byFile.at("device_ride.gpx")->summary.deviceText, "GPX Sport Watch 2");
    EXPECT_EQ(byFile.at("device_ride.gpx")->files.front().kind, int(shell::FileKind::Gpx));
    EXPECT_EQ(byFile.at("sdk_ride.fit")->summary.samples, 91);
}

} // namespace
} // namespace vd::book
