// The tour book's index over a generated library: totals against the rides as they were made,
// the same ride in several files, files read again only when changed, a damaged or outdated
// database, a folder that vanishes and returns, and files that cannot be read. And the index
// that cannot be kept: a full disk, a lock held by another program, a cache folder that is not
// private, folders that cannot be read, files that change while they are read.
#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <map>
#include <set>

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

// Runs the tour book's index against real files in a scratch folder and checks that the rides it
// lists stay right when files or the database change, break or vanish. A test makes a library,
// calls sync to bring the index up to date with the folders, and then book to read the rides. The
// sync report counts decoded files, so a 0 on a later pass shows that the earlier one was stored.
// Each syncedBook call opens and closes the database anew. The period, filter and thread tests
// need no index.
class BookIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        lib_ = dir_.path() / "lib";
        db_ = (dir_.path() / "cache" / "book.sqlite").string();
    }
    std::unique_ptr<BookIndex> open() {
        auto index = BookIndex::open(db_);
        // Fails the test on any trouble, so tests that expect trouble call BookIndex::open
        // themselves.
        EXPECT_FALSE(index->problem()) << problemText(index->problem());
        return index;
    }
    Book syncedBook(const std::vector<std::string>& folders, SyncReport* report = nullptr) {
        auto index = open();
        SyncReport r = index->sync(folders, options_);
        if (report)
            *report = r;
        // The book is built before the index goes out of scope and closes, so the next call sees
        // only what reached the disk.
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

    // Starts are days as a floating-point number; rounded to whole seconds they can serve as keys
    // for matching a listed ride to the made one.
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

    // Each period is paired with its own label function, so the same check runs for years and
    // months; the expected sums come from the made rides alone.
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
            // A label that was not expected creates an entry of zeros here, and the ride count
            // then differs.
            EXPECT_EQ(t.totals.rides, expected[t.period].first) << t.period;
            EXPECT_EQ(t.totals.dist10m, expected[t.period].second) << t.period;
            EXPECT_EQ(t.totals.durationS, 7200LL * t.totals.rides) << t.period;
        }
    }
    // Week labels are not worked out here; the sum over the weeks only shows that no distance is
    // lost or counted twice at a year's end.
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
    // The index starts empty, so every file is decoded; this gives the 0 of the later passes its
    // meaning.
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
    // neu.txt is decoded as a new path and vx00002.txt because its content changed; the removed
    // file costs no decoding.
    EXPECT_EQ(r.filesDecoded, 2);
    // vx00001 gone; vx00002's ride now only in neu.txt; the cut-down vx00002 holds no ride.
    EXPECT_EQ(book.rides.size(), rides - 1);
}

TEST_F(BookIndexTest, DamagedOrOutdatedDatabaseIsRebuiltWithEveryRide) {
    test::makeLibrary(lib_.string(), {.rides = 40, .firstYear = 2012, .years = 2});
    // Sums a diary value over the rides, which shows whether the diary came back with them after a
    // rebuild.
    auto trimpOf = [](const Book& b) {
        double sum = 0;
        for (const BookRide& r : b.rides)
            sum += r.summary.diary.trimp;
        return sum;
    };
    const Book first = syncedBook({lib_.string()});
    const size_t rides = first.rides.size();
    ASSERT_EQ(rides, 40u);
    const double trimp = trimpOf(first);
    // With a sum of 0 the later comparison would also hold for a lost diary.
    ASSERT_GT(trimp, 0);

    // Each entry harms the closed database in another way: the file cut to a third, its start
    // overwritten, an older version number, and a missing table. Every one must lead to the same
    // rebuild from the ride files.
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
        // The layout that marked damaged rides but had no diary table yet.
        {"layout without the diary",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(db_.c_str(), &db);
             sqlite3_exec(db, "DROP TABLE diary; PRAGMA user_version=2", nullptr, nullptr, nullptr);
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
        // A rebuild is not reported as trouble: open() has already checked that there is no
        // problem, and only this flag tells of it.
        EXPECT_TRUE(index->rebuilt());
        index->sync({lib_.string()}, options_);
        const Book book = index->book({lib_.string()});
        EXPECT_EQ(book.rides.size(), rides);
        EXPECT_DOUBLE_EQ(trimpOf(book), trimp);
    }
}

TEST_F(BookIndexTest, VanishedFolderIsListedAndItsRidesReturnWithIt) {
    const fs::path a = lib_ / "a", b = lib_ / "b", away = dir_.path() / "away";
    test::makeLibrary(a.string(), {.rides = 20, .firstYear = 2014, .years = 1});
    test::makeLibrary(b.string(), {.rides = 20, .firstYear = 2016, .years = 1});
    const std::vector<std::string> folders = {a.string(), b.string()};
    ASSERT_EQ(syncedBook(folders).rides.size(), 40u);

    // Moved out of the library and not deleted, so its files can come back unchanged, with the
    // same paths and times.
    fs::rename(b, away);
    Book book = syncedBook(folders);
    // Rides of a missing folder are left out of the book but stay in the database, unlike those of
    // a single deleted file.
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
        // cut.tur and broken.daz start like their kind and break off, so they count as damaged,
        // while notes.tur and Urlaub.DAZ have only the ending of a tour file. The ending counts in
        // upper case too. photo.jpg has an ending that is not looked at and must not be listed.
        std::ofstream(lib_ / "cut.tur") << "Velodat - Tour\n3\nTitel";
        std::ofstream(lib_ / "bad.dat") << "AFRO\r" << std::string(40, 'x');
        std::ofstream(lib_ / "photo.jpg") << "\xFF\xD8\xFF\xE0 not a tour";
        std::ofstream(lib_ / "broken.daz") << "PK\x03\x04 cut off";
        std::ofstream(lib_ / "notes.tur") << "shopping list";
        std::ofstream(lib_ / "Urlaub.DAZ") << "holiday pictures";
    }
    // The tour file cut in half: its ride is there, marked as read from a damaged file.
    fs::copy_file(lib_ / "demo.tur", lib_ / "half.tur");
    fs::resize_file(lib_ / "half.tur", fs::file_size(lib_ / "demo.tur") / 2);
    const Book book = syncedBook({lib_.string()});
    // demo.tur and half.tur are two rows: the damaged ride is not merged with the whole one.
    ASSERT_EQ(book.rides.size(), 2u);
    std::map<std::string, std::string> reasons;
    for (const Unreadable& u : book.unreadable)
        reasons[fs::path(u.path).filename().string()] = faultText(u.fault);
    EXPECT_EQ(reasons.size(), 6u);
    EXPECT_EQ(reasons["cut.tur"], "damaged or truncated");
    EXPECT_EQ(reasons["half.tur"], "damaged or truncated");
    EXPECT_EQ(reasons["bad.dat"], "damaged or truncated");
    EXPECT_EQ(reasons["broken.daz"], "damaged or truncated");
    EXPECT_EQ(reasons["notes.tur"], "not a tour file");
    EXPECT_EQ(reasons["Urlaub.DAZ"], "not a tour file");
    EXPECT_FALSE(reasons.count("photo.jpg"));
    int damaged = 0;
    for (const BookRide& r : book.rides) {
        const bool half = fs::path(r.files.front().path).filename() == "half.tur";
        EXPECT_EQ(r.summary.damaged, half ? 1 : 0);
        damaged += r.summary.damaged;
    }
    EXPECT_EQ(damaged, 1);
    const auto totals = totalsPer(book.rides, Period::Year);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].totals.rides, 2);
    EXPECT_EQ(totals[0].totals.damaged, 1);

    if (::geteuid() != 0) { // root reads any file
        fs::permissions(lib_ / "demo.tur", fs::perms::none);
        const Book locked = syncedBook({lib_.string()});
        EXPECT_TRUE(locked.rides.empty());
        ASSERT_EQ(locked.unreadable.size(), 7u);
    }
}

// The file sizes of the database and its journal, to see that nothing was cut or deleted.
std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    // A missing file gives 0, so the caller checks for a size above 0 before comparing.
    return ec ? 0 : n;
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    // The text belongs to the statement and is copied before finalize frees it. An intact database
    // gives the single row "ok"; if the check cannot run, the error message takes its place.
    std::string result = sqlite3_step(st) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                             : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

TEST_F(BookIndexTest, FullDiskKeepsTheIndexAndStillListsEveryRide) {
    test::makeLibrary((lib_ / "old").string(), {.rides = 40, .firstYear = 2010, .years = 4});
    const std::vector<std::string> folders{lib_.string()};
    ASSERT_EQ(syncedBook(folders).rides.size(), 40u);
    const std::uintmax_t goodSize = sizeOf(db_);
    ASSERT_GT(goodSize, 0u);
    test::makeLibrary((lib_ / "new").string(), {.rides = 10, .firstYear = 2020, .years = 1});

    {
        auto index = open();
        // Set after opening, so the open itself succeeds and only the pass runs out of room. It is
        // also lifted first at the end of the block, before the index closes.
        vd::test::FileSizeLimit full(512); // no page of the database or its journal fits
        index->sync(folders, options_);
        const Book book = index->book(folders);
        // 40 old and 10 new rides: a failed write must not shorten the list the user sees.
        EXPECT_EQ(book.rides.size(), 50u);
        EXPECT_EQ(book.problem.trouble, IndexTrouble::Unwritable);
        EXPECT_EQ(book.problem.path, db_);
        EXPECT_NE(problemText(book.problem).find("the index was not kept"), std::string::npos)
            << problemText(book.problem);
    }
    // The failed pass must leave the stored index whole, neither cut nor replaced: the same size,
    // a good check and, after reopening without a sync, the 40 rides of before.
    EXPECT_EQ(sizeOf(db_), goodSize);
    EXPECT_EQ(integrity(db_), "ok");
    {
        auto index = open();
        EXPECT_FALSE(index->rebuilt());
        EXPECT_EQ(index->book(folders).rides.size(), 40u); // as it was before the failed pass
    }

    // A database that cannot even be made there: the rides still come from the files.
    const std::string fresh = (dir_.path() / "fresh" / "book.sqlite").string();
    {
        // Here the limit is in force before opening, so not even empty tables can be written.
        vd::test::FileSizeLimit full(512);
        auto index = BookIndex::open(fresh);
        index->sync(folders, options_);
        const Book book = index->book(folders);
        EXPECT_EQ(book.rides.size(), 50u);
        EXPECT_EQ(book.problem.trouble, IndexTrouble::Unwritable) << problemText(book.problem);
    }

    // Room again: the next pass keeps the new rides.
    SyncReport r;
    // The first pass decodes the new files, and the second decoding nothing shows that they were
    // kept.
    EXPECT_EQ(syncedBook(folders, &r).rides.size(), 50u);
    EXPECT_GT(r.filesDecoded, 0);
    EXPECT_EQ(syncedBook(folders, &r).rides.size(), 50u);
    EXPECT_EQ(r.filesDecoded, 0);
}

TEST_F(BookIndexTest, LockedDatabaseIsLeftIntactAndTheRidesComeFromTheFiles) {
    test::makeLibrary(lib_.string(), {.rides = 30, .firstYear = 2015, .years = 2});
    const std::vector<std::string> folders{lib_.string()};
    ASSERT_EQ(syncedBook(folders).rides.size(), 30u);
    test::makeLibrary((lib_ / "more").string(), {.rides = 5, .firstYear = 2021, .years = 1});

    // Another program holds the write lock for longer than the index waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and the
    // uncommitted row later shows whether the other program's work survived.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO meta(key, value) VALUES('other', 'kept')",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto index = BookIndex::open(db_, 200);
        index->sync(folders, options_);
        const Book book = index->book(folders);
        EXPECT_EQ(book.rides.size(), 35u);
        EXPECT_EQ(book.problem.trouble, IndexTrouble::Busy) << problemText(book.problem);
    }
    ASSERT_TRUE(fs::exists(db_));
    // Had the index deleted or replaced the busy database, this commit would fail or land in a
    // file no longer found under that path.
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);

    EXPECT_EQ(integrity(db_), "ok");
    sqlite3* check = nullptr;
    sqlite3_open(db_.c_str(), &check);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(check, "SELECT value FROM meta WHERE key = 'other'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "kept");
    sqlite3_finalize(st);
    sqlite3_close(check);

    SyncReport r;
    EXPECT_EQ(syncedBook(folders, &r).rides.size(), 35u);
    EXPECT_GT(r.filesDecoded, 0);
    EXPECT_EQ(syncedBook(folders, &r).rides.size(), 35u);
    EXPECT_EQ(r.filesDecoded, 0);
}

// While it lives, this thread reads and searches folders by their permission bits, as a user
// without root's privileges does.
class WithoutFileOverride {
public:
    WithoutFileOverride() {
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Only the effective set is lowered; the permitted set keeps both bits, and that is what
        // lets the destructor raise them again. Both capability numbers are below 32 and so lie in
        // the first word.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header_, lowered);
    }
    ~WithoutFileOverride() { ::syscall(SYS_capset, &header_, saved_); }

private:
    // Version 3 describes the capabilities in two 32-bit words, hence the arrays of two; pid 0
    // means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST_F(BookIndexTest, UnreadableFolderIsListedAndTheRidesBelowItAreKept) {
    const fs::path a = lib_ / "a", b = lib_ / "a" / "b";
    test::makeLibrary(a.string(), {.rides = 20, .firstYear = 2014, .years = 1});
    test::makeLibrary(b.string(), {.rides = 20, .firstYear = 2016, .years = 1});
    const std::vector<std::string> folders{lib_.string()};
    ASSERT_EQ(syncedBook(folders).rides.size(), 40u);

    fs::permissions(b, fs::perms::none);
    Book book;
    SyncReport r;
    {
        WithoutFileOverride asUser;
        // Tries out whether the mode really shuts the folder; where it does not, the rest would
        // prove nothing. The mode is set back before skipping so that the scratch folder can be
        // removed.
        if (DIR* d = ::opendir(b.c_str())) {
            ::closedir(d);
            fs::permissions(b, fs::perms::owner_all);
            GTEST_SKIP() << "a folder of mode 000 stays readable here (file capabilities kept)";
        }
        book = syncedBook(folders, &r);
    }
    // Set back before the checks, because a failed ASSERT leaves the test at once.
    fs::permissions(b, fs::perms::owner_all);
    EXPECT_EQ(book.rides.size(), 40u);
    // A folder that cannot be listed shows no files, but these must not be taken for deleted;
    // their rides come from the index.
    EXPECT_EQ(r.filesRemoved, 0);
    ASSERT_EQ(book.folderErrors.size(), 1u);
    EXPECT_EQ(book.folderErrors[0].path, b.string());
    EXPECT_EQ(book.folderErrors[0].fault, FileFault::NoPermission);

    book = syncedBook(folders, &r);
    EXPECT_EQ(book.rides.size(), 40u);
    EXPECT_TRUE(book.folderErrors.empty());
    EXPECT_EQ(r.filesDecoded, 0);
}

TEST_F(BookIndexTest, FolderDeeperThanAPathCanNameIsListedAndTheWalkGoesOn) {
    test::makeLibrary((lib_ / "flat").string(), {.rides = 10, .firstYear = 2018, .years = 1});
    // Folders nested until their path is longer than the system takes, made one step at a time.
    const std::string shallow = (lib_ / "deep").string();
    fs::create_directories(shallow);
    const std::string name(200, 'd');
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    ASSERT_EQ(::chdir(shallow.c_str()), 0);
    int levels = 0;
    // Each step adds 201 characters, 200 letters and a slash, until the path passes 5000. Linux
    // takes at most 4096 in one call, so every folder is made and entered by its short name.
    for (std::size_t length = shallow.size(); length < 5000; length += name.size() + 1, ++levels) {
        ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(name.c_str()), 0);
    }
    ASSERT_EQ(::chdir(cwd), 0);
    const Book book = syncedBook({lib_.string()});
    EXPECT_EQ(book.rides.size(), 10u);
    // One entry stands for the whole branch that could not be followed, and the ten rides beside
    // it are still found.
    ASSERT_EQ(book.folderErrors.size(), 1u);
    EXPECT_GT(book.folderErrors[0].path.size(), 4000u);
    EXPECT_EQ(book.folderErrors[0].path.rfind(shallow, 0), 0u);
    EXPECT_EQ(book.folderErrors[0].fault, FileFault::Other);
    // Taken down from the bottom, where every step is a short name.
    ASSERT_EQ(::chdir(shallow.c_str()), 0);
    for (int i = 0; i < levels; ++i)
        ASSERT_EQ(::chdir(name.c_str()), 0);
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(name.c_str()), 0);
    }
    ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(BookIndexTest, CacheFolderMustBeOursAndNoLink) {
    test::makeLibrary(lib_.string(), {.rides = 5, .firstYear = 2015, .years = 1});
    const std::vector<std::string> folders{lib_.string()};
    const fs::path victim = dir_.path() / "victim";
    fs::create_directories(victim);
    fs::create_directory_symlink(victim, dir_.path() / "planted");
    std::ofstream(victim / "real.sqlite") << "someone's data";
    fs::create_directories(dir_.path() / "cache2");
    fs::create_symlink(victim / "real.sqlite", dir_.path() / "cache2" / "book.sqlite");
    // Opens the folder to other users on purpose; the check further down expects these bits to be
    // gone after the index was opened.
    fs::permissions(dir_.path() / "cache2", fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        fs::path db;
        IndexTrouble trouble;
    };
    // The last case has no path at all. In all three the rides are still read from the files, and
    // only the reported trouble differs.
    const Case cases[] = {
        {dir_.path() / "planted" / "book.sqlite", IndexTrouble::NotPrivate}, // a folder that is a link
        {dir_.path() / "cache2" / "book.sqlite", IndexTrouble::Unwritable},  // a database that is a link
        {{}, IndexTrouble::NoPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db.string());
        auto index = BookIndex::open(c.db.string());
        index->sync(folders, options_);
        const Book book = index->book(folders);
        EXPECT_EQ(book.rides.size(), 5u);
        EXPECT_EQ(book.problem.trouble, c.trouble) << problemText(book.problem);
    }
    // "someone's data" is 14 bytes long, so nothing was written through the link to the database.
    // The single entry in victim shows that nothing was made through the linked folder either.
    EXPECT_EQ(fs::file_size(victim / "real.sqlite"), 14u);
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
    // A cache folder of ours that others could enter is closed to them.
    EXPECT_EQ(fs::status(dir_.path() / "cache2").permissions() & fs::perms::all, fs::perms::owner_all);

    // Without HOME and XDG_CACHE_HOME: the home folder of the account, never a shared folder.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string xdg = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_CACHE_HOME");
    const std::string path = defaultIndexPath();
    if (!home.empty())
        ::setenv("HOME", home.c_str(), 1);
    if (!xdg.empty())
        ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    EXPECT_NE(path.rfind("/tmp", 0), 0u) << path;
    if (!path.empty()) {
        EXPECT_TRUE(path.ends_with("/.cache/velodat/book.sqlite")) << path;
    }
}

TEST_F(BookIndexTest, BitFlipInsideTheTablesIsFoundAndTheIndexRebuilt) {
    test::makeLibrary(lib_.string(), {.rides = 12, .firstYear = 2015, .years = 1});
    const std::vector<std::string> folders{lib_.string()};
    ASSERT_EQ(syncedBook(folders).rides.size(), 12u);
    // A letter of a path in the files table's key index: only the full check compares an index
    // with its table.
    int page = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open(db_.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        // SQLite gives the index behind a table's first key this name; rootpage says which page of
        // the file holds its top.
        sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                               "sqlite_master WHERE name = 'sqlite_autoindex_files_1'", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        page = sqlite3_column_int(st, 0);
        pageSize = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::string bytes;
    {
        std::ifstream in(db_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Pages count from 1: page 5 of 4096 bytes starts at byte 16384. The next check makes sure the
    // match lies inside this page, as a match further on could belong to other data.
    const std::size_t at = bytes.find("vx0000", std::size_t(page - 1) * std::size_t(pageSize));
    ASSERT_LT(at, std::size_t(page) * std::size_t(pageSize));
    // From 'v' to 'w' one bit changes and the length stays the same, so the page still reads well
    // and only disagrees with its table.
    bytes[at] = 'w';
    std::ofstream(db_, std::ios::binary | std::ios::trunc) << bytes;

    auto index = BookIndex::open(db_);
    EXPECT_TRUE(index->rebuilt());
    EXPECT_FALSE(index->problem());
    index->sync(folders, options_);
    EXPECT_EQ(index->book(folders).rides.size(), 12u);
    EXPECT_EQ(integrity(db_), "ok");
}

TEST_F(BookIndexTest, FileChangedWhileReadIsReadAgainNeverIndexedStale) {
    test::makeLibrary(lib_.string(), {.rides = 3, .firstYear = 2015, .years = 1});
    const std::vector<std::string> folders{lib_.string()};
    const fs::path texts = lib_ / "texte", target = texts / "vx00000.txt";
    const Book before = syncedBook(folders);
    ASSERT_EQ(before.rides.size(), 3u);
    auto startOf = [&](const fs::path& file) {
        for (const BookRide& r : before.rides)
            if (r.files.front().path == file.string())
                return std::llround(r.summary.start * 86400);
        return -1LL;
    };
    auto startsOf = [](const Book& b) {
        std::set<long long> s;
        for (const BookRide& r : b.rides)
            s.insert(std::llround(r.summary.start * 86400));
        return s;
    };
    auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Names the rides that must remain: the target first takes the ride of vx00002 and ends with
    // that of vx00001, so the ride it held at the start is gone.
    const std::set<long long> expected{startOf(texts / "vx00001.txt"), startOf(texts / "vx00002.txt")};
    ASSERT_EQ(expected.size(), 2u);

    // The file takes the ride of vx00002; while the pass reads it, a writer that keeps the
    // time (as cp -p does) puts the ride of vx00001 in, and vx00001 goes.
    const std::string secondRide = bytesOf(texts / "vx00001.txt");
    std::ofstream(target, std::ios::binary | std::ios::trunc) << bytesOf(texts / "vx00002.txt");
    const auto time = fs::last_write_time(target);
    fs::remove(texts / "vx00001.txt");
    auto index = open();
    int calls = 0;
    // Runs after a file was read. On the first read of the target it swaps the content and puts
    // the time back, so the time cannot give the change away; on later reads it only counts. Other
    // files are left out of the count.
    index->setAfterRead([&](const std::string& path) {
        if (path != target.string() || calls++ > 0)
            return;
        std::ofstream(target, std::ios::binary | std::ios::trunc) << secondRide;
        fs::last_write_time(target, time);
    });
    index->sync(folders, options_);
    EXPECT_EQ(calls, 2);
    const Book book = index->book(folders);
    EXPECT_TRUE(book.changing.empty());
    // Had the first read been indexed, the target would show the ride of vx00002 a second time and
    // the ride of vx00001 would be missing, leaving one start and not two.
    EXPECT_EQ(startsOf(book), expected);
    // Closes the database before it is opened again, so the next pass compares the files with what
    // was stored.
    index.reset();
    SyncReport r;
    const Book again = syncedBook(folders, &r);
    EXPECT_EQ(r.filesDecoded, 0);
    EXPECT_EQ(startsOf(again), expected);

    // A file that never holds still is not indexed; what the index knew of it stays.
    std::ofstream(target, std::ios::binary | std::ios::app) << "\r\n";
    auto busy = open();
    // Appends after every read of the target, so no read still matches the file afterwards.
    busy->setAfterRead([&](const std::string& path) {
        if (path == target.string())
            std::ofstream(target, std::ios::binary | std::ios::app) << "\r\n";
    });
    busy->sync(folders, options_);
    const Book moving = busy->book(folders);
    ASSERT_EQ(moving.changing.size(), 1u);
    EXPECT_EQ(moving.changing[0], target.string());
    EXPECT_EQ(startsOf(moving), expected);
}

TEST(BookThreads, BoundByTheCpusTheProcessMayUse) {
    cpu_set_t saved;
    ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(usableCpus(), unsigned(CPU_COUNT(&saved)));
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first CPU this process is allowed, since CPU 0 may not be among them and binding
    // to it could then fail.
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    // Measured while bound to one CPU but checked after the old set is back, so other tests run as
    // before.
    const unsigned bound = usableCpus();
    ::sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_EQ(bound, 1u);
    // An input of 66,000,000 has to be costed at more than 300 MiB, which is 314,572,800 and over
    // 4.7 times as much.
    EXPECT_GT(decodeCostEstimate(66'000'000), std::size_t(300) << 20);
}

TEST(BookPeriods, IsoWeeksMonthsAndYears) {
    struct Case {
        int y, m, d;
        const char* week;
        const char* month;
    };
    // An ISO week belongs to the year that holds its Thursday: 2008-12-29 is a Monday, its
    // Thursday is 2009-01-01, so the week is 2009-W01 while the month stays 2008-12.
    const Case cases[] = {
        {2021, 1, 3, "2020-W53", "2021-01"},  // a Sunday still in the last week of 2020
        {2024, 12, 30, "2025-W01", "2024-12"}, // a Monday already in 2025's first week
        {2008, 12, 29, "2009-W01", "2008-12"},
        {2010, 1, 4, "2010-W01", "2010-01"},
        {2024, 2, 29, "2024-W09", "2024-02"},
        {1999, 12, 31, "1999-W52", "1999-12"},
    };
    for (const Case& c : cases) {
        // Three quarters of a day is 18:00; the time of day must not change the label.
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
    // Wraps bare labels into totals without rides, has the gaps filled and returns the labels of
    // the result.
    auto labels = [](std::vector<std::string> in, Period p) {
        std::vector<PeriodTotals> t;
        for (auto& l : in)
            t.push_back({l, {}});
        std::vector<std::string> out;
        for (const PeriodTotals& s : periodSeries(t, p))
            out.push_back(s.period);
        return out;
    };
    // 2020 has 53 ISO weeks, so W53 has to appear before 2021-W01.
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
    // The same ride without a date. It passes filters on text or device, but either date limit
    // shuts it out.
    BookRide undated = r;
    undated.summary.start = 0;
    const DateTime may10 = *encodeDate(2020, 5, 10), may11 = *encodeDate(2020, 5, 11);
    struct Case {
        RideFilter f;
        bool dated, undatedPasses;
    };
    // Text is sought in the title, the places and the file path, in either case, but accents
    // count: "Kóln" does not find "Köln". The limit of May 10 is midnight, and the ride starts 0.4
    // days later, at 09:36.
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
    // The exports and the pass use the same zone, so the start written to FIT and TCX comes back
    // as the local start of the tour and the copies can be matched.
    options_.zone = TimeZone::named("Europe/Berlin");
    ASSERT_TRUE(options_.zone);
    ASSERT_TRUE(writeFile((lib_ / "demo.fit").string(), tour::TourFit(tour, *options_.zone)).ok());
    ASSERT_TRUE(writeFile((lib_ / "demo.tcx").string(), tour::TourTcx(tour, *options_.zone)).ok());

    const Book b = syncedBook({lib_.string()});
    EXPECT_TRUE(b.unreadable.empty());
    // Three rides of other devices and the demo tour; its FIT and TCX exports join its row instead
    // of adding two.
    ASSERT_EQ(b.rides.size(), 4u);
    std::map<std::string, const BookRide*> byFile;
    // Keyed by the first file of each ride, which for the demo tour is demo.fit and not demo.tur.
    for (const BookRide& r : b.rides)
        byFile[fs::path(r.files.front().path).filename().string()] = &r;
    ASSERT_EQ(byFile.count("demo.fit"), 1u);
    const BookRide& demoRide = *byFile["demo.fit"];
    ASSERT_EQ(demoRide.files.size(), 3u);
    // The device is the tour file's own although demo.fit is listed first, and no device text from
    // the exports has taken its place.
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
