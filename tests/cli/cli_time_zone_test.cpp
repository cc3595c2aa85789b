// The zone of `export`: TZ as `date` reads it (POSIX rules and zone files too), a TZ that is no
// zone warned about once, and "TIMEZONE" taken from the settings file the device commands read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "run_cli.h"
#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using vd::test::runCli;

// Ridden 2008-03-05 from 14:07 on the local clock.
const std::string kRef = VELODAT_SOURCE_DIR "/tests/reference/tour_v1.tur";

// Matches may overlap, since the search resumes one character after the last hit. The tests need
// the number, not just the presence, to tell one warning from a repeated one.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(CliTimeZone, ExportTakesTheZoneAsDateAndTheDeviceCommandsDo) {
    vd::test::ScratchDir scratch("velodat-cli-tz");
    const fs::path dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    // The stream is a temporary, so the file is flushed and closed before its path is returned and
    // a run can read it.
    const auto settings = [&](const std::string& name, const std::string& zone) {
        std::ofstream(dir / name) << "[REGION]\nTIMEZONE=" << zone << "\n";
        return (dir / name).string();
    };
    // This file is never written, so rows that use it name a settings file that does not exist and
    // depend on TZ alone.
    const std::string none = (dir / "none.ini").string();
    const std::string berlin = settings("berlin.ini", "Europe/Berlin");
    const std::string newYork = settings("newyork.ini", "America/New_York");
    const std::string mars = settings("mars.ini", "Mars/Olympus");
    const std::string warning = "velodat-cli: warning: TZ=Mars/Olympus is no time zone";

    // Each expected time is 14:07 local minus the zone's offset on 5 March 2008. Summer time has
    // not begun in Berlin or New York, so they give 14:07 - 1:00 = 13:07 and 14:07 + 5:00 = 19:07.
    // POSIX offsets count westward, so "<+0530>-5:30" lies east of UTC and gives 08:37.
    struct Case {
        const char* what;
        std::string tz, userIni;
        std::vector<std::string> extra;
        int rc;
        std::string firstTime, err;
    } cases[] = {
        {"a POSIX rule", "CET-1CEST,M3.5.0,M10.5.0/3", none, {}, 0, "2008-03-05T13:07:00Z", ""},
        {"a zone file", ":/usr/share/zoneinfo/Asia/Tokyo", none, {}, 0, "2008-03-05T05:07:00Z", ""},
        {"no zone: UTC, as date", "Mars/Olympus", none, {}, 0, "2008-03-05T14:07:00Z", warning},
        {"the user's settings", "UTC", berlin, {}, 0, "2008-03-05T13:07:00Z", ""},
        {"--ini before the user's", "UTC", berlin, {"--ini", newYork}, 0, "2008-03-05T19:07:00Z", ""},
        {"--tz before all", "Mars/Olympus", berlin, {"--tz", "<+0530>-5:30"}, 0,
         "2008-03-05T08:37:00Z", ""},
        {"a settings zone that is none", "UTC", mars, {}, 1, "",
         "velodat-cli: " + mars + ": REGION TIMEZONE: no such time zone \"Mars/Olympus\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"export", kRef, "--format", "tcx"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const fs::path out = dir / "out.tcx";
        // Both variables are overwritten for each row, so neither the caller's own TZ nor its
        // settings file can decide a result.
        const auto r = runCli(args, out.string(), dir / "err", [&] {
            ::setenv("TZ", c.tz.c_str(), 1);
            ::setenv("VELODAT_INI", c.userIni.c_str(), 1);
        });
        EXPECT_EQ(r.rc, c.rc) << c.what << ": " << r.err;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.what;
        } else {
            EXPECT_EQ(count(r.err, c.err), 1) << c.what << ": " << r.err;
        }
        // A row that must fail leaves firstTime empty, and the output file, whose path all rows
        // share, is then not looked at.
        if (!c.firstTime.empty()) {
            EXPECT_NE(vd::test::fileText(out).find("<Id>" + c.firstTime + "</Id>"), std::string::npos)
                << c.what;
        }
    }
}
