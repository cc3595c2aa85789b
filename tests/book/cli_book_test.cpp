// velodat-cli book: the rows and totals of the index as JSON, a missing folder, wrong usage.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "library_gen.h"
#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;

struct CliRun {
    int rc;
    std::string out, err;
};

CliRun cli(const fs::path& cache, const std::string& args, const fs::path& scratch) {
    const fs::path out = scratch / "out.txt", err = scratch / "err.txt";
    const std::string cmd = "XDG_CACHE_HOME='" + cache.string() + "' " VELODAT_BIN_DIR
                            "/velodat-cli book " + args + " >'" + out.string() + "' 2>'" +
                            err.string() + "'";
    const int status = std::system(cmd.c_str());
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WEXITSTATUS(status), slurp(out), slurp(err)};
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
              "\"riding_s\":7200,\"distance_km\":48.6,\"ascent_m\":117,\"files\":[\"" + file0 +
              "\"]},{\"start\":\"2019-01-31T07:15:00\",\"device\":4,\"duration_s\":7200,"
              "\"riding_s\":7200,\"distance_km\":50.4,\"ascent_m\":117,\"files\":[\"" +
              (lib / "texte" / "vx00001.txt").string() +
              "\"]}],\"totals\":[{\"period\":\"2019-W01\",\"rides\":1,\"distance_km\":48.6,"
              "\"duration_s\":7200,\"riding_s\":7200,\"ascent_m\":117},{\"period\":\"2019-W05\","
              "\"rides\":1,\"distance_km\":50.4,\"duration_s\":7200,\"riding_s\":7200,"
              "\"ascent_m\":117}],\"unreadable\":[]}\n");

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

} // namespace
