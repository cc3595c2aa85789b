// The exports: clock times in UTC by the zone's rules, one value rule for every format, XML
// that any text keeps well-formed, and times a damaged file brings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/stamp.h"
#include "common/text_codec.h"
#include "common/time_zone.h"
#include "tour/derived/calculate.h"
#include "tour/device_codes.h"
#include "tour/files/export.h"
#include "tour/files/export_common.h"

using namespace vd;
using namespace vd::tour;

namespace {

const TUnits kUnits;

// A missing database fails the calling test through EXPECT_TRUE, yet the test runs on in UTC,
// because value_or never reads an empty optional.
TimeZone berlin() {
    auto z = TimeZone::named("Europe/Berlin");
    EXPECT_TRUE(z) << "the time-zone database is missing (package tzdata)";
    return z.value_or(TimeZone::utc());
}

// Three samples step seconds apart from the given local start; no date when year is 0.
TTourData ride(int year, int month, int day, int hour, int minute, int step = 20) {
    TTourData t;
    t.DeviceType = kFamilyTav4;
    t.DeviceVariant = 3;
    t.RecMode = 2;
    // With year 0, RecStart keeps its default. The stars read optionals unchecked, so callers must
    // pass a real date and time.
    if (year != 0) t.RecStart = *encodeDate(year, month, day) + *encodeTime(hour, minute, 0);
    for (int i = 0; i < 3; ++i) {
        TTourSample s = NewSample(kFirstDataRow + i);
        s.Time = i * step;
        // Dist counts in tens of metres, so 10 more per sample is 100 m. At the default step of 20
        // s that gives 5 m/s.
        s.Dist = i * 10;
        s.Alti = 100;
        s.Puls = 120;
        s.Cad = 80;
        s.Temp = 15;
        t.AddSample(0, s);
    }
    // Must follow the loop, since the derived values come from the samples just added. A test that
    // changes samples later has to call it again if it needs matching totals.
    CalculateValues(t, 0, cvAll, kUnits);
    return t;
}

// The search resumes one character after each hit, so overlapping hits count too.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(TimeZone, OffsetFollowsTheRulesOfTheDate) {
    const TimeZone zone = berlin();
    auto local = [](int y, int mo, int d, int h, int mi) {
        // encodeStamp takes the day first, then month and year. Taking off 86400, one day, turns
        // its result into local seconds counted from 1970.
        return std::int64_t(encodeStamp(d, mo, y, h, mi, 0)) - 86400;
    };
    struct {
        std::int64_t local;
        std::int64_t offset;
        const char* what;
    } cases[] = {
        {local(2008, 6, 14, 9, 30), 7200, "summer"},
        {local(2008, 1, 14, 9, 30), 3600, "winter"},
        {local(2008, 3, 30, 2, 30), 3600, "the hour the clock skips: the offset before"},
        {local(2008, 10, 26, 2, 30), 7200, "the hour shown twice: the earlier"},
    };
    for (const auto& c : cases) EXPECT_EQ(zone.offsetAtLocal(c.local), c.offset) << c.what;
    EXPECT_EQ(TimeZone::utc().offsetAtLocal(local(2008, 6, 14, 9, 30)), 0);
    EXPECT_FALSE(TimeZone::named("Mars/Olympus"));
    EXPECT_FALSE(TimeZone::named(""));
}

TEST(TimeZone, TheComputersZoneComesFromTz) {
    const char* old = std::getenv("TZ");
    // Copied before the first setenv, which may overwrite the text getenv points to. Afterwards
    // old only tells whether TZ was set at all.
    const std::string saved = old ? old : "";
    for (const char* tz : {"Europe/Berlin", ":Europe/Berlin"}) {
        setenv("TZ", tz, 1);
        EXPECT_EQ(TimeZone::system().name(), "Europe/Berlin") << tz;
        EXPECT_EQ(TimeZone::chosen("")->name(), "Europe/Berlin") << tz;
    }
    setenv("TZ", "", 1);
    // 1213435800 is 2008-06-14 09:30 read as local seconds. Berlin would give 7200 for this summer
    // moment.
    EXPECT_EQ(TimeZone::system().offsetAtLocal(1213435800), 0);
    EXPECT_EQ(TimeZone::chosen("America/New_York")->name(), "America/New_York");
    // Later tests in the same process need the former TZ. A variable that was unset is removed
    // again, which is not the same as setting it empty.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
}

TEST(Export, ClockTimesAreUtcWithTheOffsetOfTheTourDate) {
    struct {
        // June takes two hours off 09:30 and January one, giving 07:30 and 08:30 UTC.
        int month;
        const char* startUtc;
    } cases[] = {{6, "2008-06-14T07:30:00Z"}, {1, "2008-01-14T08:30:00Z"}};
    for (const auto& c : cases) {
        const TTourData t = ride(2008, c.month, 14, 9, 30);
        const std::string tcx = TourTcx(t, berlin());
        EXPECT_NE(tcx.find(std::string("<Id>") + c.startUtc + "</Id>"), std::string::npos) << tcx;
        EXPECT_NE(tcx.find(std::string("<Time>") + c.startUtc + "</Time>"), std::string::npos);
    }
}

TEST(Export, ARideThroughTheClockChangeKeepsItsTimeSteps) {
    // Started 02:59:40 local on the night summer time ends: one offset for the whole ride.
    const TTourData t = ride(2008, 10, 26, 2, 59);
    // 02:59 occurs twice that night. The earlier one, at UTC+2, is 00:59:00Z, and the last sample
    // 40 s later must be 00:59:40Z.
    const std::string tcx = TourTcx(t, berlin());
    EXPECT_NE(tcx.find("<Time>2008-10-26T00:59:00Z</Time>"), std::string::npos) << tcx;
    EXPECT_NE(tcx.find("<Time>2008-10-26T00:59:40Z</Time>"), std::string::npos);
}

TEST(Export, FitLocalTimestampHasTheOffsetOfItsOwnMoment) {
    // Two hours from 01:30 local on the night summer time ends: the ride ends at 01:30 UTC, after
    // the change, where the local clock shows 02:30 (UTC+1), not 03:30.
    const TTourData t = ride(2008, 10, 26, 1, 30, 3600);
    const std::string fit = TourFit(t, berlin());
    // FIT counts seconds from 1989-12-31 00:00 UTC, which is 631065600 in Unix time.
    const std::int64_t end = 1224984600 - 631065600; // 2008-10-26 01:30 UTC in FIT seconds
    // The activity record: timestamp, total timer time, sessions 1, type, event 26, event type 1,
    // local_timestamp, all little-endian.
    std::string record;
    for (int b = 0; b < 4; ++b) record += char((end >> (8 * b)) & 0xFF);
    // The explicit length keeps the zero bytes, where a plain C string would end at the first one.
    const std::string tail("\x01\x00\x00\x1a\x01", 5);
    std::size_t at = fit.find(record);
    // Other messages can carry the same end time, so a hit counts only if the tail follows the
    // 4-byte timestamp and 4-byte timer, at offset 8. The tail's 5 bytes then put local_timestamp
    // at offset 13.
    while (at != std::string::npos && fit.compare(at + 8, tail.size(), tail) != 0)
        at = fit.find(record, at + 1);
    ASSERT_NE(at, std::string::npos) << "no activity record ending at 01:30 UTC";
    std::int64_t local = 0;
    // Reads the highest byte first. Without the uint8_t cast, a byte of 0x80 or more could turn
    // negative and spoil the result.
    for (int b = 3; b >= 0; --b) local = local << 8 | std::uint8_t(fit[at + 13 + std::size_t(b)]);
    EXPECT_EQ(local - end, 3600);
}

TEST(Export, ATourWithoutDateKeepsRelativeTimes) {
    const std::string tcx = TourTcx(ride(0, 0, 0, 0, 0), berlin());
    // The second sample, at 20 s, counts from 1970 with no zone offset. Berlin's hour would move
    // it back to 23:00:20 the day before.
    EXPECT_NE(tcx.find("<Time>1970-01-01T00:00:20Z</Time>"), std::string::npos) << tcx;
}

TEST(Export, OneValueRuleForEveryFormat) {
    // Heart rate 255 is "no reading"; cadence 167.5 rounds to 168 everywhere.
    TTourData t = ride(2008, 6, 14, 9, 30);
    for (TTourSample& s : t.Slots[0].Samples) {
        s.Puls = 255;
        s.Cad = 167.5f;
    }
    // ride() already calculated with pulse 120 and cadence 80, so the totals must be redone before
    // the exports read them.
    CalculateValues(t, 0, cvAll, kUnits);
    const std::string csv = TourCsv(t);
    EXPECT_EQ(count(csv, ",,168,"), 3) << csv;
    const std::string tcx = TourTcx(t, berlin());
    // The bare name also matches AverageHeartRateBpm and MaximumHeartRateBpm, so the lap may not
    // show a heart rate either.
    EXPECT_EQ(count(tcx, "HeartRateBpm"), 0) << tcx;
    EXPECT_EQ(count(tcx, "<Cadence>168</Cadence>"), 3);

    // Values are rounded before the range is judged: 254.4 becomes 254, but 254.5 becomes 255 and
    // so no reading. Zero is where the two differ, since a cadence of 0 is a value and a pulse of
    // 0 is not.
    struct {
        float v;
        std::optional<int> puls, cad;
    } cases[] = {
        {kNoValue, {}, {}}, {255, {}, {}}, {0, {}, 0}, {0.4f, {}, 0}, {0.5f, 1, 1},
        {254.4f, 254, 254}, {254.5f, {}, {}}, {-3, {}, {}}, {1e30f, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportPuls(c.v), c.puls) << c.v;
        EXPECT_EQ(exportCad(c.v), c.cad) << c.v;
    }
    // Halves round away from zero, also below it.
    EXPECT_EQ(exportTemp(-2.5f), -3);
    EXPECT_FALSE(exportTemp(kNoValue));
}

TEST(Export, TcxCarriesSpeedAndPowerInTheActivityExtension) {
    const std::string tcx = TourTcx(ride(2008, 6, 14, 9, 30), berlin());
    EXPECT_NE(tcx.find("xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\""),
              std::string::npos);
    // 100 m in 20 s: 5 m/s.
    EXPECT_EQ(count(tcx, "<ns3:Speed>5.000</ns3:Speed>"), 3) << tcx;
    EXPECT_EQ(count(tcx, "<ns3:Watts>"), 3);
    // The lap's averages appear once, as the ride has no marks to divide it.
    EXPECT_EQ(count(tcx, "<Extensions><ns3:LX><ns3:AvgSpeed>5.000</ns3:AvgSpeed><ns3:AvgWatts>"), 1);
}

TEST(Export, XmlTextDropsWhatXmlDoesNotAllow) {
    struct {
        // std::string rather than a char pointer, so that the last case can hold a zero byte.
        std::string in, out;
    } cases[] = {
        {"Start\x01Ziel", "StartZiel"},
        {"a\tb\nc\rd", "a\tb\nc\rd"},
        {"<&>\"'", "&lt;&amp;&gt;&quot;&apos;"},
        {"K\xC3\xB6ln \xE2\x82\xAC \xF0\x9F\x9A\xB4", "K\xC3\xB6ln \xE2\x82\xAC \xF0\x9F\x9A\xB4"},
        {"K\xF6ln", "K\xEF\xBF\xBDln"},            // a Windows-1252 byte that was never decoded
        {"x\xEF\xBF\xBEy\x7F", "xy\x7F"},          // U+FFFE is no character; DEL is one
        {std::string("a\0b", 3), "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(xmlText(c.in), c.out) << c.in;

    TTourData t = ride(2008, 6, 14, 9, 30);
    auto mark = t.SampleAt(0, false, 20);
    // The literals are split because a hex escape would swallow the following c as another digit.
    // Byte 0x81 becomes U+0081, which XML allows, while 0x01 is dropped on export.
    mark->Name = cp1252ToUtf8("Br\xFC" "cke\x01" "\x81");
    t.AddMark(*mark);
    EXPECT_NE(TourTcx(t, berlin()).find("<Notes>Br\xC3\xBC" "cke\xC2\x81</Notes>"), std::string::npos);
}

TEST(Export, TimesFromADamagedFileDoNotOverflow) {
    // Samples a loader refuses, built directly: every export must stay defined (sanitizer build).
    TTourData t = ride(2008, 6, 14, 9, 30);
    auto& s = t.Slots[0].Samples;
    // Together with the time of s[2], the difference is 4294966000, about twice what a 32-bit int
    // holds.
    s[1].Time = -2147483000;
    s[1].Dist = -2147483000;
    s[2].Time = 2147483000;
    s[2].Dist = 2147483000;
    // Speed is set by hand because CalculateValues is not run again, so the exporters meet these
    // times with the old totals.
    for (TTourSample& x : s) x.Speed = 10;
    t.Slots[0].RunTime = 2147483000;
    EXPECT_FALSE(TourFit(t, berlin()).empty());
    EXPECT_FALSE(TourTcx(t, berlin()).empty());
    EXPECT_FALSE(TourCsv(t).empty());
}
