/*
 * Pins down the byte layout of the common and profile records and of the settings file that holds
 * them all. Values go through the encoder, single bytes are compared with numbers worked out by
 * hand, and the decoder must then give the values back. The file tests patch bytes at known
 * offsets in a good file and check whether it is refused, accepted, or accepted with warnings. A
 * refused file must leave the caller's records as they were.
 */
#include <gtest/gtest.h>

#include "tav5setup/core/settings_check.h"
#include "tav5setup/core/settings_file.h"
#include "tav5setup/core/settings_records.h"

namespace vd::tav5 {
namespace {

using namespace common_at;

TEST(Tav5CommonRecord, AltitudeIsSigned16BitHighByteFirst) {
    CommonSettings s;
    s.altitude = -12;
    const CommonRecord rec = encodeCommon(s);
    EXPECT_EQ(rec[0], 0xFF);
    // -12 is 65536 - 12 = 65524, or 0xFFF4.
    EXPECT_EQ(rec[1], 0xF4);
    CommonSettings back;
    ASSERT_TRUE(decodeCommon(rec, back));
    EXPECT_EQ(back.altitude, -12);
}

TEST(Tav5CommonRecord, ValuesOutsideTheirRangeAreClampedNotWrapped) {
    CommonSettings s;
    s.altitude = 20000;
    // Cut down to a byte, 400 would become 144 and 260 would become 4, both plausible values; the
    // clamp gives the nearest limit instead.
    s.weight = 400;
    s.hrMax = 260;
    s.fitness = 9;
    const CommonRecord rec = encodeCommon(s);
    EXPECT_EQ(std::int16_t(rec[0] << 8 | rec[1]), 9000);
    EXPECT_EQ(rec[kWeight], 150);
    EXPECT_EQ(rec[kHrMax], 250);
    EXPECT_EQ(rec[kFitness], 4);
}

TEST(Tav5CommonRecord, SecondTimeByteBothWays) {
    CommonSettings s;
    s.time = {22, 30, 15};
    s.time2Hour = 2;
    const CommonRecord rec = encodeCommon(s);
    // The byte holds the difference to the main hour, not the hour itself: 2 - 22 = -20, stored as
    // 256 - 20 = 236.
    EXPECT_EQ(rec[kTime2], 236);
    CommonSettings back;
    ASSERT_TRUE(decodeCommon(rec, back));
    EXPECT_EQ(back.time2Hour, 2);
    EXPECT_EQ(back.time, (ClockTime{22, 30, 15}));

    // The sum of hour and byte is brought into 0 to 23: 20 + 5 = 25 gives 1, and 1 - 2 = -1 gives
    // 23. The byte is no plain signed value: 24 counts as positive (23 + 24 = 47 gives 23), but
    // 100 counts as 100 - 256 = -156, and 1 - 156 + 168 = 13. An hour of 148 is reduced as well:
    // 148 - 20 = 128 gives 8.
    struct Case {
        int hour;
        std::uint8_t byte;
        int time2;
    } const cases[] = {{22, 236, 2}, {5, 0, 5}, {23, 24, 23}, {1, 254, 23}, {20, 5, 1},
                      {1, 100, 13}, {148, 236, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(time2HourFromByte(c.hour, c.byte), c.time2) << c.hour << " " << int(c.byte);
}

TEST(Tav5CommonRecord, DatesWithCenturyAndWeekdays) {
    CommonSettings s;
    s.date = {2007, 12, 31};         // a Monday
    s.birth = {1990, 1, 7};          // a Sunday
    CommonRecord rec = encodeCommon(s);
    EXPECT_EQ(rec[kDate], 31);
    EXPECT_EQ(rec[kDate + 1], 12);
    // The year is split into its last two digits and its century, in that order: 2007 becomes 7
    // and 20.
    EXPECT_EQ(rec[kDate + 2], 7);
    EXPECT_EQ(rec[kDate + 3], 20);
    // The two weekday bytes count from different days: the date's from Monday as 0, the birthday's
    // from Sunday as 0. One shared calculation would get one of them wrong.
    EXPECT_EQ(rec[kDateWeekday], 0);
    EXPECT_EQ(rec[kBirthWeekday], 0);
    EXPECT_EQ(rec[kBirth + 2], 90);
    EXPECT_EQ(rec[kBirth + 3], 19);

    // Both weekday bytes were 0 above, which a byte never written could also be, so each now gets
    // a day with another number.
    s.date = {2008, 1, 6}; // a Sunday
    s.birth = {1990, 1, 8}; // a Monday
    rec = encodeCommon(s);
    EXPECT_EQ(rec[kDateWeekday], 6);
    EXPECT_EQ(rec[kBirthWeekday], 1);

    CommonSettings back;
    ASSERT_TRUE(decodeCommon(rec, back));
    EXPECT_EQ(back.date, (Date{2008, 1, 6}));
    EXPECT_EQ(back.birth, (Date{1990, 1, 8}));

    // A record without a valid date leaves the date as it was.
    rec[kDate] = 31;
    // Day 31 would still be valid in January, the month left in the record; February makes it
    // impossible.
    rec[kDate + 1] = 2;
    back.date = {2010, 5, 5};
    decodeCommon(rec, back);
    EXPECT_EQ(back.date, (Date{2010, 5, 5}));
}

TEST(Tav5CommonRecord, UnitsClockAndDefaultsRoundTrip) {
    CommonSettings s;
    s.firstUnit = {false, true, false, true, false, true};
    s.clock24 = false;
    s.pressure = 1013.25; // x10 = 10132.5, halves go to even
    s.countdown = {1, 2, 3};
    s.alarmHour = 6;
    s.alarmMinute = 45;
    s.alarmActive = true;
    s.sex = 0;
    const CommonRecord rec = encodeCommon(s);
    // The first unit is the lowest bit. The alternating pattern shows the order, as the reverse
    // would give 0b010101.
    EXPECT_EQ(rec[kUnits], 0b101010);
    EXPECT_EQ(rec[kClockFlags], 0);
    EXPECT_EQ(rec[kPressure] << 8 | rec[kPressure + 1], 10132);
    CommonSettings back;
    ASSERT_TRUE(decodeCommon(rec, back));
    // The record keeps tenths, so the quarter is lost and the expected value has to be the rounded
    // one.
    s.pressure = 1013.2;
    EXPECT_EQ(back, s);
    EXPECT_FALSE(decodeCommon(std::span(rec).first(39), back));
}

TEST(Tav5Rounding, HalvesGoToEven) {
    // 2.5 rules out rounding halves up and 3.5 rules out rounding them down, so both are needed.
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.4), 2);
    EXPECT_EQ(roundHalfEven(-2.6), -3);
}

TEST(Tav5ProfileRecord, TotalsAndFixedBytes) {
    Profile p = defaultProfile(1);
    p.distanceKm = 1234.5;
    p.totalHours = 12;
    // Too large for 16 bits, so the round trip below fails if the calories lose their upper bytes.
    p.calories = 70000;
    const ProfileRecord rec = encodeProfile(p);
    using namespace profile_at;
    // 1234.5 km is 1234500 m, or 0x12D644, stored low byte first, unlike the altitude in the
    // common record.
    EXPECT_EQ(rec[kTotalMetres], 0x44);
    EXPECT_EQ(rec[kTotalMetres + 1], 0xD6);
    EXPECT_EQ(rec[kTotalMetres + 2], 0x12);
    EXPECT_EQ(rec[kTotalMetres + 3], 0x00);
    EXPECT_EQ(rec[kTotalSeconds] | rec[kTotalSeconds + 1] << 8, 12 * 3600);
    EXPECT_EQ(rec[kDisplay + 1] & 0x80, 0x80);
    EXPECT_EQ(rec[kCircumference] | rec[kCircumference + 1] << 8, 2080);
    for (std::size_t i = kAscent; i < kTotalSeconds; ++i)
        EXPECT_EQ(rec[i], 0) << i;
    // Zone 1 of the HR manager: active, 0, seconds, minutes, hours, 0, low, high.
    const std::uint8_t zone[8] = {1, 0, 0, 10, 0, 0, 80, 100};
    EXPECT_TRUE(std::equal(std::begin(zone), std::end(zone), rec.begin() + kHrZones));

    // Starts from another profile's defaults, so that a field the decoder skips shows up wherever
    // the two differ.
    Profile back = defaultProfile(5);
    ASSERT_TRUE(decodeProfile(rec, back));
    EXPECT_EQ(back, p);
}

TEST(Tav5ProfileRecord, UnknownIntervalKeepsTheChoiceAndCircumferenceIsSigned) {
    ProfileRecord rec = encodeProfile(defaultProfile(1));
    rec[profile_at::kInterval] = 15;
    // Low byte first this is 0xFFFE, which is -2 as a signed 16-bit number and would be 65534
    // unsigned.
    rec[profile_at::kCircumference] = 0xFE;
    rec[profile_at::kCircumference + 1] = 0xFF;
    Profile p = defaultProfile(1);
    // The interval in the record, 15, is not one of the choices, so this 5 must survive the
    // decoding; the known value 10 further down does replace it.
    p.intervalSeconds = 5;
    ASSERT_TRUE(decodeProfile(rec, p));
    EXPECT_EQ(p.intervalSeconds, 5);
    EXPECT_EQ(p.circumference, -2);
    rec[profile_at::kInterval] = 10;
    decodeProfile(rec, p);
    EXPECT_EQ(p.intervalSeconds, 10);
}

TEST(Tav5ProfileRecord, DefaultsPerProfile) {
    EXPECT_TRUE(defaultProfile(1).display[kShowCadence]);
    EXPECT_FALSE(defaultProfile(1).display[kShowSkiSpeed]);
    // Profile 3 shows speed without cadence, profile 4 ski speed in place of speed.
    EXPECT_TRUE(defaultProfile(3).display[kShowSpeed]);
    EXPECT_FALSE(defaultProfile(3).display[kShowCadence]);
    EXPECT_TRUE(defaultProfile(4).display[kShowSkiSpeed]);
    EXPECT_FALSE(defaultProfile(4).display[kShowSpeed]);
    EXPECT_FALSE(defaultProfile(5).display[kShowSpeed]);
    EXPECT_EQ(defaultProfile(2).cad.zones[2].high, 100);
}

TEST(Tav5SettingsFile, RoundTripAndRefusals) {
    std::array<Profile, kProfileCount> profiles;
    for (int k = 0; k < kProfileCount; ++k)
        profiles[k] = defaultProfile(k + 1);
    profiles[2].distanceKm = 42.195;
    const SettingsRecords recs = encodeAll(defaultCommon(), profiles);
    const auto file = encodeSettingsFile(recs);
    ASSERT_EQ(file.size(), 800u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "TSET");
    EXPECT_EQ(file[4], 0);
    // Part of the header check: the same byte set to 1 is refused below.
    EXPECT_EQ(file[6], 2);
    // 42.195 km is 42195 m, or 0xA4D3, so the lowest byte is 0xD3.
    EXPECT_EQ(file[kFileProfilesAt + 2 * kProfileSize + profile_at::kTotalMetres], 0xD3);

    SettingsRecords back;
    ASSERT_EQ(decodeSettingsFile(file, back), FileError::None);
    EXPECT_EQ(back, recs);
    EXPECT_EQ(encodeSettingsFile(back), file);

    // Goes through all three refusals and is compared at the end, so a decoder that fills it
    // before the checks are done is caught.
    SettingsRecords untouched;
    auto shorter = file;
    shorter.pop_back();
    EXPECT_EQ(decodeSettingsFile(shorter, untouched), FileError::WrongSize);
    auto longer = file;
    longer.push_back(0);
    EXPECT_EQ(decodeSettingsFile(longer, untouched), FileError::WrongSize);
    auto otherVersion = file;
    otherVersion[6] = 1;
    EXPECT_EQ(decodeSettingsFile(otherVersion, untouched), FileError::WrongHeader);
    EXPECT_EQ(untouched, SettingsRecords{});
}

// A file whose values the window cannot hold is refused naming the first such field; the
// records passed in stay as they were.
TEST(Tav5SettingsFile, ValuesOutOfTheirRangeAreRefusedNamingTheField) {
    std::array<Profile, kProfileCount> profiles;
    for (int k = 0; k < kProfileCount; ++k)
        profiles[k] = defaultProfile(k + 1);
    const auto good = encodeSettingsFile(encodeAll(defaultCommon(), profiles));
    const std::size_t bike2 = kFileProfilesAt + kProfileSize;
    const std::size_t hrZone1 = bike2 + profile_at::kHrZones;
    const std::size_t cadZone3 = kFileProfilesAt + profile_at::kCadZones + 2 * profile_at::kZoneSize;
    using namespace profile_at;
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, std::uint8_t>> bytes; // file offset, value
        const char* text;
    };
    // Each row patches one or two bytes; the rest of the value in the message comes from the
    // defaults. For the altitude only the high byte changes, giving 0xFE00 = -512. For the
    // calories 0x80 in the top byte gives 2147483648, one more than the field can hold.
    const Case cases[] = {
        {"zone timer 247:255:00",
         {{hrZone1 + kZoneHours, 247}, {hrZone1 + kZoneMinutes, 255}},
         "Bike2, HR 1 timer: 247:255:00 is outside 00:00:00 to 99:99:99"},
        {"zone limit below the field's range",
         {{hrZone1 + kZoneLow, 5}},
         "Bike2, HR 1 min: 5 is outside 20 to 250"},
        {"no time of day", {{kFileCommonAt + kTime, 24}},
         "Common Settings, Time: 24:00:00 is no time of day"},
        {"no date", {{kFileCommonAt + kDate, 30}, {kFileCommonAt + kDate + 1, 2}},
         "Common Settings, Date: 30.2.2006 is no date"},
        {"countdown", {{kFileCommonAt + kCountdown + 2, 100}},
         "Common Settings, Countdown: 00:10:100 is outside 00:00:00 to 99:99:99"},
        {"altitude, signed", {{kFileCommonAt + kAltitude, 0xFE}},
         "Common Settings, Altitude: -512 is outside -500 to 9000"},
        {"counter", {{bike2 + kCadCounter, 0}}, "Bike2, CAD-Counter: 0 is outside 1 to 99"},
        {"calories past the field", {{bike2 + kTotalKcal + 3, 0x80}},
         "Bike2, Calories: 2147483648 is outside 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so that the named field can only come from that row's bytes.
        auto file = good;
        for (const auto& [at, v] : c.bytes)
            file[at] = v;
        SettingsRecords untouched;
        FieldProblem problem;
        EXPECT_EQ(decodeSettingsFile(file, untouched, &problem), FileError::OutOfRange) << c.what;
        EXPECT_EQ(problemText(problem), c.text) << c.what;
        EXPECT_EQ(untouched, SettingsRecords{}) << c.what;
    }

    // What the window itself tolerates stays accepted: an unknown recording interval, any
    // unit bits, and a zone whose limits are equal.
    auto tolerated = good;
    tolerated[bike2 + kInterval] = 15;
    tolerated[kFileCommonAt + kUnits] = 0xFF;
    tolerated[hrZone1 + kZoneLow] = tolerated[hrZone1 + kZoneHigh];
    SettingsRecords read;
    EXPECT_EQ(decodeSettingsFile(tolerated, read), FileError::None);
}

// Each limit is a field of its own: a minimum above its maximum loads, encodes back to the same
// bytes, and is named (every pair, in page order) only as a warning.
TEST(Tav5SettingsFile, LimitsInEitherOrderLoadAndAreNamedAsWarnings) {
    std::array<Profile, kProfileCount> profiles;
    for (int k = 0; k < kProfileCount; ++k)
        profiles[k] = defaultProfile(k + 1);
    auto file = encodeSettingsFile(encodeAll(defaultCommon(), profiles));
    SettingsRecords inOrder;
    ASSERT_EQ(decodeSettingsFile(file, inOrder), FileError::None);
    // The defaults give no warning, so the ones expected below come from the patched bytes alone.
    EXPECT_TRUE(limitsInWrongOrder(inOrder).empty());

    using namespace profile_at;
    const std::size_t run = kFileProfilesAt + 4 * kProfileSize;
    const std::size_t hrZone2 = run + kHrZones + kZoneSize;
    const std::size_t cadZone3 = kFileProfilesAt + kCadZones + 2 * kZoneSize;
    // Four minimum and maximum pairs, each value within its own field's range: 250 and 20 are the
    // outer heart rate limits, and 170 over 169 is the smallest possible reversal.
    const std::pair<std::size_t, std::uint8_t> reversed[] = {
        {kFileCommonAt + kHrMin, 200},   {kFileCommonAt + kHrMax, 150},
        {kFileCommonAt + kTargetMin, 170}, {kFileCommonAt + kTargetMax, 169},
        {cadZone3 + kZoneLow, 120},      {cadZone3 + kZoneHigh, 100},
        {hrZone2 + kZoneLow, 250},       {hrZone2 + kZoneHigh, 20},
    };
    for (const auto& [at, v] : reversed)
        file[at] = v;
    SettingsRecords read;
    FieldProblem problem;
    ASSERT_EQ(decodeSettingsFile(file, read, &problem), FileError::None)
        << problemText(problem);
    // Equal bytes show that neither direction swaps or clamps a reversed pair.
    EXPECT_EQ(encodeSettingsFile(read), file);
    std::vector<std::string> warnings;
    for (const FieldProblem& p : limitsInWrongOrder(read))
        warnings.push_back(problemText(p));
    const std::vector<std::string> expected = {
        "Common Settings, Heartrate Min: 200 is above Common Settings, Heartrate Max (150)",
        "Common Settings, Target Min: 170 is above Common Settings, Target Max (169)",
        "Bike1, CAD 3 min: 120 is above Bike1, CAD 3 max (100)",
        "Run, HR 2 min: 250 is above Run, HR 2 max (20)",
    };
    EXPECT_EQ(warnings, expected);

    // Out of its field's range stays refused, whatever the order.
    file[hrZone2 + kZoneHigh] = 19;
    // 19 is one below the lower limit. The pair is still reversed, but now the range decides and
    // the file is refused.
    EXPECT_EQ(decodeSettingsFile(file, read, &problem), FileError::OutOfRange);
    EXPECT_EQ(problemText(problem), "Run, HR 2 max: 19 is outside 20 to 250");
}

} // namespace
} // namespace vd::tav5
