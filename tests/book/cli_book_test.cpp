// velodat-cli book: the rows and totals of the index as JSON, a missing folder, wrong usage; a
// full disk under the index and a folder that cannot be read; the diary's load, bikes and bests,
// and a bike list that cannot be read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <cmath>

#include <nlohmann/json.hpp>

#include "library_gen.h"
#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;

struct CliRun {
    int rc;
    std::string out, err;
};

// prefix: shell words before the program (a ulimit, a wrapper). The output goes through pipes
// and the status through a file of two bytes, so a file size limit binds the index alone.
CliRun cli(const fs::path& cache, const std::string& args, const fs::path& scratch,
           const std::string& prefix = "") {
    const fs::path out = scratch / "out.txt", err = scratch / "err.txt", rc = scratch / "rc.txt";
    const std::string cmd = "( ( " + prefix + " env XDG_CACHE_HOME='" + cache.string() +
                            "' " VELODAT_BIN_DIR "/velodat-cli book " + args + "; echo $? >'" +
                            rc.string() + "' ) | cat >'" + out.string() + "' ) 2>&1 | cat >'" +
                            err.string() + "'";
    std::system(cmd.c_str());
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {std::atoi(slurp(rc).c_str()), slurp(out), slurp(err)};
}

TEST(CliBook, JsonRowsTotalsMissingFolderAndUsage) {
    vd::test::ScratchDir dir("cli_book_test");
    const fs::path lib = dir.path() / "lib", cache = dir.path() / "cache";
    vd::book::test::LibraryPlan plan;
    plan.rides = 12;
    plan.firstYear = 2019;
    plan.years = 1;
    vd::book::test::makeLibrary(lib.string(), plan);
    // Two text rides kept: the 2019-01-01 ride (a Tuesday of ISO week 1) and one in ISO week 5.
    for (auto& e : fs::recursive_directory_iterator(lib))
        if (e.is_regular_file() && e.path().filename() != "vx00000.txt" &&
            e.path().filename() != "vx00001.txt")
            fs::remove(e.path());

    CliRun r = cli(cache, "'" + lib.string() + "' --json --totals week", dir.path());
    EXPECT_EQ(r.rc, 0) << r.err;
    const std::string file0 = (lib / "texte" / "vx00000.txt").string();
    EXPECT_EQ(r.out,
              "{\"ok\":true,\"rides\":[{\"start\":\"2019-01-01T06:00:00\",\"device\":4,\"duration_s\":7200,"
              "\"riding_s\":7200,\"distance_km\":48.6,\"ascent_m\":117,\"damaged\":false,\"sport\":\"Bike1\","
              "\"zone_below_s\":0,\"zone_in_s\":7200,\"zone_above_s\":0,\"trimp\":85.98463332959984,"
              "\"files\":[\"" + file0 +
              "\"]},{\"start\":\"2019-01-31T07:15:00\",\"device\":4,\"duration_s\":7200,"
              "\"riding_s\":7200,\"distance_km\":50.4,\"ascent_m\":117,\"damaged\":false,\"sport\":\"Bike1\","
              "\"zone_below_s\":0,\"zone_in_s\":7200,\"zone_above_s\":0,\"trimp\":88.71838422409881,"
              "\"files\":[\"" +
              (lib / "texte" / "vx00001.txt").string() +
              "\"]}],\"totals\":[{\"period\":\"2019-W01\",\"rides\":1,\"distance_km\":48.6,"
              "\"duration_s\":7200,\"riding_s\":7200,\"ascent_m\":117,\"damaged\":0},{\"period\":\"2019-W05\","
              "\"rides\":1,\"distance_km\":50.4,\"duration_s\":7200,\"riding_s\":7200,"
              "\"ascent_m\":117,\"damaged\":0}],\"unreadable\":[]}\n");

    // The rides of the folder that is there are printed; the missing one fails the run.
    r = cli(cache, "'" + lib.string() + "' '" + (dir.path() / "gone").string() + "' --json", dir.path());
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.out.find("2019-01-31T07:15:00"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"file\":\"" + (dir.path() / "gone").string() + "\",\"reason\":\"folder not found\"}"),
              std::string::npos) << r.out;
    EXPECT_NE(r.err.find("gone: folder not found"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.starts_with("{\"ok\":false,")) << r.out;

    // A file where a folder should be is told as such.
    std::ofstream(dir.path() / "notes.txt") << "x";
    r = cli(cache, "'" + (dir.path() / "notes.txt").string() + "' --json", dir.path());
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.out.find("\"reason\":\"not a folder\"}"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("notes.txt: not a folder; name the folder that holds the rides"),
              std::string::npos)
        << r.err;

    for (const char* bad : {"--totals day", "", "--totals"}) {
        r = cli(cache, std::string(bad) + (std::string(bad).empty() ? "" : " '" + lib.string() + "'"), dir.path());
        EXPECT_EQ(r.rc, 2) << bad;
    }
}

// Three rides of known figures: two of Bike1 at steady heart rates and one of Bike2.
TEST(CliBook, DiaryLoadBikesAndBests) {
    vd::test::ScratchDir dir("cli_book_diary");
    const fs::path lib = dir.path() / "lib", cache = dir.path() / "cache";
    fs::create_directories(lib);
    struct Made {
        int day, records, speed01, puls, mode;
    };
    // 20-second records: 30 km/h for two hours is 60 km; 36 km/h for one hour is 36 km.
    for (const Made& m : {Made{1, 360, 300, 140, 0}, Made{4, 180, 360, 160, 0}, Made{10, 180, 240, 120, 1}}) {
        std::ofstream(lib / ("ride" + std::to_string(m.day) + ".txt"), std::ios::binary)
            << vd::book::test::vxTextOf(vd::book::test::makeRecording(
                   2025, 5, m.day, 9, 0, std::vector<int>(std::size_t(m.records), m.speed01),
                   std::vector<int>(std::size_t(m.records), m.puls), m.mode));
    }
    const fs::path bikes = dir.path() / "bikes.json";
    std::ofstream(bikes) << R"({"bikes":[{"name":"Renner","sports":["Bike1"],"components":[
        {"name":"Kette","fitted":"2025-05-02","service_km":30},
        {"name":"Reifen","fitted":"2025-05-01","service_km":500}]},
        {"name":"Crosser","sports":["Bike2"]}]})";
    CliRun r = cli(cache, "'" + lib.string() + "' --json --load --bikes --bests --bikes-file '" +
                              bikes.string() + "'", dir.path());
    ASSERT_EQ(r.rc, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["ok"], true);
    ASSERT_EQ(j["rides"].size(), 3u);
    EXPECT_EQ(j["rides"][0]["damaged"], false);
    // Banister's TRIMP at a constant heart rate with the default heart (60, 190, male).
    auto trimp = [](double minutes, double hr) {
        const double x = (hr - 60) / 130.0;
        return minutes * x * 0.64 * std::exp(1.92 * x);
    };
    const double loads[3] = {trimp(120, 140), trimp(60, 160), trimp(60, 120)};
    for (int i = 0; i < 3; ++i) {
        const auto& ride = j["rides"][std::size_t(i)];
        EXPECT_NEAR(ride["trimp"].get<double>(), loads[i], 1e-6) << i;
        EXPECT_EQ(ride["zone_below_s"].get<int>() + ride["zone_in_s"].get<int>() +
                      ride["zone_above_s"].get<int>(),
                  ride["duration_s"].get<int>());
    }
    EXPECT_EQ(j["rides"][0]["sport"], "Bike1");
    EXPECT_EQ(j["rides"][2]["sport"], "Bike2");
    EXPECT_EQ(j["rides"][0]["zone_in_s"], 7200);   // 140 within 110..150
    EXPECT_EQ(j["rides"][1]["zone_above_s"], 3600); // 160

    // One entry per day from 1 to 10 May; the first day's fitness and fatigue.
    const auto& load = j["load"];
    ASSERT_EQ(load.size(), 10u);
    EXPECT_EQ(load[0]["date"], "2025-05-01");
    EXPECT_EQ(load[9]["date"], "2025-05-10");
    EXPECT_EQ(load[1]["trimp"], 0);
    EXPECT_NEAR(load[0]["fitness"].get<double>(), loads[0] * (1 - std::exp(-1 / 42.0)), 1e-9);
    EXPECT_NEAR(load[0]["fatigue"].get<double>(), loads[0] * (1 - std::exp(-1 / 7.0)), 1e-9);
    EXPECT_NEAR(load[2]["fatigue"].get<double>(), load[0]["fatigue"].get<double>() * std::exp(-2 / 7.0), 1e-9);
    EXPECT_NEAR(load[5]["form"].get<double>(),
                load[5]["fitness"].get<double>() - load[5]["fatigue"].get<double>(), 1e-12);

    // The bike's distance is the sum of its rides; the chain counts from 2 May only.
    const auto& road = j["bikes"][0];
    EXPECT_EQ(road["name"], "Renner");
    EXPECT_EQ(road["rides"], 2);
    EXPECT_NEAR(road["distance_km"].get<double>(),
                j["rides"][0]["distance_km"].get<double>() + j["rides"][1]["distance_km"].get<double>(), 1e-9);
    EXPECT_NEAR(road["components"][0]["distance_km"].get<double>(), j["rides"][1]["distance_km"].get<double>(), 1e-9);
    EXPECT_EQ(road["components"][0]["due"], true);  // 36 km of 30
    EXPECT_EQ(road["components"][1]["due"], false); // 96 km of 500
    EXPECT_EQ(road["components"][0]["fitted"], "2025-05-02");
    EXPECT_EQ(j["bikes"][1]["rides"], 1);

    // Bests: all time, then per year; the fastest 10 km is the 36 km/h ride.
    std::map<std::string, nlohmann::json> allTime;
    for (const auto& b : j["bests"])
        if (b["year"].is_null())
            allTime[b["what"]] = b;
    EXPECT_EQ(allTime["longest_ride"]["start"], "2025-05-01T09:00:00");
    EXPECT_NEAR(allTime["fastest_10km"]["value"].get<double>(), 36, 1e-6);
    EXPECT_EQ(allTime["fastest_10km"]["start"], "2025-05-04T09:00:00");
    EXPECT_EQ(allTime["fastest_average"]["start"], "2025-05-04T09:00:00");
    EXPECT_EQ(allTime["fastest_40km"]["start"], "2025-05-01T09:00:00");
    EXPECT_NEAR(allTime["highest_load"]["value"].get<double>(), loads[0], 1e-6);
    EXPECT_EQ(allTime.count("most_ascent"), 1u);

    // A bike list that is not one: exit 1, the file named, the file as it was.
    const std::string damaged = R"({"bikes":[{"name":"Renner","components":[{"fitted":"2025-13-01"}]}]})";
    std::ofstream(bikes, std::ios::trunc) << damaged;
    r = cli(cache, "'" + lib.string() + "' --json --bikes --bikes-file '" + bikes.string() + "'", dir.path());
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find(bikes.string() + ": not a bike list (bike 1, component 1: \"fitted\" is not a date"),
              std::string::npos) << r.err;
    std::ifstream in(bikes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    // A list named on the command line that is not there is an error, not the default bikes.
    r = cli(cache, "'" + lib.string() + "' --bikes --bikes-file '" + (dir.path() / "none.json").string() + "'", dir.path());
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("none.json"), std::string::npos) << r.err;
}

int lines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

int ridesIn(const std::string& json) {
    int n = 0;
    for (std::size_t at = json.find("\"start\":"); at != std::string::npos; at = json.find("\"start\":", at + 1))
        ++n;
    return n;
}

TEST(CliBook, FullDiskStillListsEveryRideAndSaysOnceTheIndexWasNotKept) {
    vd::test::ScratchDir dir("cli_book_test");
    const fs::path lib = dir.path() / "lib", cache = dir.path() / "cache";
    vd::book::test::makeLibrary(lib.string(), {.rides = 20, .firstYear = 2007, .years = 2});
    const std::string folder = "'" + lib.string() + "' --json";
    const fs::path db = cache / "velodat" / "book.sqlite";

    // Nothing fits (ulimit -f counts blocks of 512 bytes): no index, every ride.
    CliRun r = cli(cache, folder, dir.path(), "ulimit -f 1;");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(ridesIn(r.out), 20);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("warning: " + db.string() + ": the tour book's index cannot be written"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the rides were read from the files and the index was not kept"),
              std::string::npos) << r.err;

    // A good index and new rides on a full disk: the same rows as with room, the index unharmed.
    r = cli(cache, folder, dir.path());
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto goodSize = fs::file_size(db);
    vd::book::test::makeLibrary((lib / "neu").string(), {.rides = 5, .firstYear = 2024, .years = 1});
    const CliRun full = cli(cache, folder, dir.path(), "ulimit -f 1;");
    EXPECT_EQ(full.rc, 0) << full.err;
    EXPECT_EQ(lines(full.err), 1) << full.err;
    EXPECT_EQ(fs::file_size(db), goodSize);
    r = cli(cache, folder, dir.path());
    EXPECT_EQ(r.out, full.out);
    EXPECT_EQ(ridesIn(r.out), 25);
}

// The same on a real full file system: a small tmpfs, filled up after the index was made.
TEST(CliBook, FullFileSystemLeavesAGoodIndexAsItWas) {
    vd::test::ScratchDir dir("cli_book_test");
    const fs::path lib = dir.path() / "lib", cache = dir.path() / "small";
    fs::create_directories(cache);
    if (std::system(("mount -t tmpfs -o size=256k tmpfs '" + cache.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    struct Unmount {
        fs::path at;
        ~Unmount() { std::system(("umount '" + at.string() + "'").c_str()); }
    } unmount{cache};
    vd::book::test::makeLibrary(lib.string(), {.rides = 20, .firstYear = 2007, .years = 2});
    const std::string args = "'" + lib.string() + "' --json";
    const fs::path db = cache / "velodat" / "book.sqlite";
    CliRun r = cli(cache, args, dir.path());
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto goodSize = fs::file_size(db);
    std::system(("dd if=/dev/zero of='" + (cache / "filler").string() + "' bs=4k 2>/dev/null").c_str());
    vd::book::test::makeLibrary((lib / "neu").string(), {.rides = 10, .firstYear = 2024, .years = 1});

    r = cli(cache, args, dir.path());
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(ridesIn(r.out), 30);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("the index was not kept"), std::string::npos) << r.err;
    EXPECT_EQ(fs::file_size(db), goodSize);
    fs::remove(cache / "filler");
    r = cli(cache, args, dir.path());
    EXPECT_EQ(ridesIn(r.out), 30);
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(CliBook, UnreadableFolderIsNamedAndItsRidesStay) {
    vd::test::ScratchDir dir("cli_book_test");
    const fs::path lib = dir.path() / "lib", cache = dir.path() / "cache", closed = lib / "closed";
    vd::book::test::makeLibrary(lib.string(), {.rides = 6, .firstYear = 2019, .years = 1});
    vd::book::test::makeLibrary(closed.string(), {.rides = 6, .firstYear = 2021, .years = 1});
    const std::string args = "'" + lib.string() + "'";
    const CliRun open = cli(cache, args, dir.path());
    ASSERT_EQ(open.rc, 0) << open.err;

    // Root reads any folder; without its file capabilities it reads by the mode bits as anyone.
    std::string asUser;
    if (::geteuid() == 0) {
        if (std::system("setpriv --bounding-set=-dac_override,-dac_read_search true 2>/dev/null") != 0)
            GTEST_SKIP() << "running as root without setpriv to drop the file capabilities";
        asUser = "setpriv --bounding-set=-dac_override,-dac_read_search";
    }
    fs::permissions(closed, fs::perms::none);
    const CliRun r = cli(cache, args, dir.path(), asUser);
    const CliRun json = cli(cache, args + " --json", dir.path(), asUser);
    fs::permissions(closed, fs::perms::owner_all);
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, open.out); // every ride, those below the closed folder as indexed before
    EXPECT_EQ(r.err, "velodat-cli: " + closed.string() +
                         ": permission denied; the rides indexed below it before are listed\n");
    // The document says what the exit status says.
    EXPECT_EQ(json.rc, 1);
    const nlohmann::json j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["rides"].size(), 12u);
}

TEST(CliBook, DeepFoldersAreReadWholeWithFewFileDescriptors) {
    vd::test::ScratchDir dir("cli_book_test");
    const fs::path lib = dir.path() / "lib", cache = dir.path() / "cache";
    fs::path deep = lib;
    for (int level = 0; level < 40; ++level)
        deep /= "ebene" + std::to_string(level);
    vd::book::test::makeLibrary((lib / "oben").string(), {.rides = 4, .firstYear = 2018, .years = 1});
    vd::book::test::makeLibrary(deep.string(), {.rides = 4, .firstYear = 2020, .years = 1});
    // Far fewer descriptors than levels: a walk that keeps a folder open per level runs out.
    const CliRun r = cli(cache, "'" + lib.string() + "' --json", dir.path(), "ulimit -n 20;");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(ridesIn(r.out), 8);
}

} // namespace
