// Time zones read as the C library reads TZ: every case is checked against `date` itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/time_zone.h"

using namespace vd;

namespace {

// The offsets `date` gives for TZ=tz at the moments, in seconds; fewer when date cannot run.
std::vector<std::int64_t> dateOffsets(const std::string& tz, const std::vector<std::int64_t>& utc) {
    std::string dates;
    for (std::int64_t t : utc) dates += " @" + std::to_string(t);
    const std::string command =
        "printf '%s\\n'" + dates + " | TZ='" + tz + "' date -f - +%::z 2>/dev/null";
    std::vector<std::int64_t> offsets;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return offsets;
    char text[32] = {};
    int h = 0, m = 0, s = 0;
    char sign = 0;
    while (std::fgets(text, sizeof text, pipe) &&
           std::sscanf(text, "%c%d:%d:%d", &sign, &h, &m, &s) == 4)
        offsets.push_back((sign == '-' ? -1 : 1) * (h * 3600 + m * 60 + s));
    ::pclose(pipe);
    return offsets;
}

// 2008-03-30 01:00:00 UTC, when central Europe's summer time begins, and 2008-10-26 01:00:00 UTC,
// when it ends.
constexpr std::int64_t kSpringEu = 1206838800;
constexpr std::int64_t kAutumnEu = 1224982800;

const std::vector<std::int64_t> kMoments = {
    1200312000,      // 2008-01-14 12:00 UTC
    1213444800,      // 2008-06-14 12:00 UTC
    kSpringEu - 1,   kSpringEu, kAutumnEu - 1, kAutumnEu,
    1207454400,      // 2008-04-06 04:00 UTC: southern summer time ends
    1222531200,      // 2008-09-27 16:00 UTC
    491616000,       // 1985-07-31
    2541715200,      // 2050-07-18: after a zone file's table, its rule
};

} // namespace

TEST(TimeZone, ReadsTzAsDateDoes) {
    const std::filesystem::path copied =
        std::filesystem::path(testing::TempDir()) / "velodat-zone-copy";
    std::filesystem::copy_file("/usr/share/zoneinfo/Europe/Berlin", copied,
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> zones = {
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "Europe/Berlin",
        ":Europe/Berlin",
        ":/usr/share/zoneinfo/America/New_York",
        "/usr/share/zoneinfo/Australia/Sydney",
        ":" + copied.string(), // a zone file outside the database
        "AEST-10AEDT,M10.1.0,M4.1.0/3",
        "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",
        "XST-1XDT-2:30,J60/1:30,J300/25",
        "XST-1XDT,59,299/0",
        "EST5EDT",
        "EST5",
        "<+0530>-5:30",
        "UTC0",
        "",
    };
    for (const std::string& tz : zones) {
        const auto zone = TimeZone::fromTz(tz);
        ASSERT_TRUE(zone) << tz;
        const auto expected = dateOffsets(tz, kMoments);
        ASSERT_EQ(expected.size(), kMoments.size()) << "date did not run for TZ=" << tz;
        for (std::size_t i = 0; i < kMoments.size(); ++i)
            EXPECT_EQ(zone->offsetAtUtc(kMoments[i]), expected[i]) << "TZ=" << tz << " at " << kMoments[i];
    }
    // Texts that are no zone: nothing here, UTC for `date`.
    for (const std::string tz : {"Mars/Olympus", "Europe/Berlinn", "XY-1", ":/nonexistent/zone"}) {
        EXPECT_FALSE(TimeZone::fromTz(tz)) << tz;
        EXPECT_EQ(dateOffsets(tz, {1213444800}), std::vector<std::int64_t>{0}) << tz;
    }
}

TEST(TimeZone, ARuleGivesTheSameLocalOffsetsAsTheDatabase) {
    auto local = [](std::int64_t utc, std::int64_t offset) { return utc + offset; };
    for (const std::string tz : {"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        const TimeZone zone = *TimeZone::fromTz(tz);
        EXPECT_EQ(zone.offsetAtLocal(local(1213444800, 7200)), 7200) << tz << ": summer";
        EXPECT_EQ(zone.offsetAtLocal(local(1200312000, 3600)), 3600) << tz << ": winter";
        // 02:30 on the spring night does not exist: the offset before the change.
        EXPECT_EQ(zone.offsetAtLocal(local(kSpringEu, 3600) + 1800), 3600) << tz;
        // 02:30 on the autumn night is shown twice: the earlier.
        EXPECT_EQ(zone.offsetAtLocal(local(kAutumnEu, 3600) - 1800), 7200) << tz;
    }
}

TEST(TimeZone, TzThatIsNoZoneIsUtcAndNamed) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    struct {
        const char* tz;
        std::int64_t summerOffset;
        const char* bad;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 7200, ""},
        {":Europe/Berlin", 7200, ""},
        {"Mars/Olympus", 0, "Mars/Olympus"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        std::string bad;
        EXPECT_EQ(TimeZone::system(&bad).offsetAtUtc(1213444800), c.summerOffset) << c.tz;
        EXPECT_EQ(bad, c.bad) << c.tz;
    }
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
}
