// The two settings records of a TAV5 device and their conversion to and from the values the
// setup window shows.
//
// Common record, 40 bytes:
//   0-1   altitude (m or ft as shown), signed 16-bit big-endian
//   2-3   air pressure x 10, signed 16-bit big-endian
//   4     unit bits, a set bit selects the first choice (bit order of UnitChoice)
//   5-7   time: hour, minute, second
//   8     hour of the second time minus the hour in byte 5, 8-bit two's complement
//   9     weekday of the date, Monday 0 .. Sunday 6 (written only)
//   10-13 date: day, month, year % 100, year / 100
//   14    weekday of the birth date, Sunday 0 .. Saturday 6 (written only)
//   15-18 birth date: day, month, year % 100, year / 100
//   19-25 body weight, sex (0 female, 1 male), fitness, HR min, HR max, target min, target max
//   26-28 countdown h, m, s;  29-30 alarm h, m;  31 alarm active;  32 bit 0: 24-hour clock
//   33-39 zero
// Profile record, 80 bytes:
//   0-1   display bits (DisplayItem order; byte 1 bit 7 always written 1)
//   2     recording interval in seconds;  3 equipment weight
//   4-5   wheel circumference, 16-bit little-endian, signed when read
//   6-7   HR manager active, HR counter;  8-31 three HR zones of 8 bytes (ZoneLayout)
//   32-33 cadence manager active, counter;  34-57 three cadence zones
//   58-67 ascent, descent (32-bit LE), maximum altitude (16-bit LE): always written 0
//   68-79 total seconds, total metres, total kcal, 32-bit little-endian
// All values are whole bytes; none of the fields is packed decimal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vd::tav5 {

inline constexpr std::size_t kCommonSize = 40;
inline constexpr std::size_t kProfileSize = 80;
inline constexpr int kProfileCount = 5;
using CommonRecord = std::array<std::uint8_t, kCommonSize>;
using ProfileRecord = std::array<std::uint8_t, kProfileSize>;

// Byte offsets of the common record.
namespace common_at {
inline constexpr std::size_t kAltitude = 0, kPressure = 2, kUnits = 4, kTime = 5, kTime2 = 8,
                             kDateWeekday = 9, kDate = 10, kBirthWeekday = 14, kBirth = 15,
                             kWeight = 19, kSex = 20, kFitness = 21, kHrMin = 22, kHrMax = 23,
                             kTargetMin = 24, kTargetMax = 25, kCountdown = 26, kAlarm = 29,
                             kAlarmActive = 31, kClockFlags = 32, kZeroTail = 33;
static_assert(kZeroTail + 7 == kCommonSize);
} // namespace common_at

// Byte offsets of the profile record and of one zone inside it.
namespace profile_at {
inline constexpr std::size_t kDisplay = 0, kInterval = 2, kWeight = 3, kCircumference = 4,
                             kHrActive = 6, kHrCounter = 7, kHrZones = 8, kCadActive = 32,
                             kCadCounter = 33, kCadZones = 34, kAscent = 58, kDescent = 62,
                             kMaxAltitude = 66, kTotalSeconds = 68, kTotalMetres = 72,
                             kTotalKcal = 76;
inline constexpr std::size_t kZoneSize = 8;
// Inside a zone: active, 0, timer seconds, minutes, hours, 0, low limit, high limit.
inline constexpr std::size_t kZoneActive = 0, kZoneSeconds = 2, kZoneMinutes = 3, kZoneHours = 4,
                             kZoneLow = 6, kZoneHigh = 7;
static_assert(kHrZones + 3 * kZoneSize == kCadActive);
static_assert(kCadZones + 3 * kZoneSize == kAscent);
static_assert(kTotalKcal + 4 == kProfileSize);
} // namespace profile_at

// The unit choices in the order of their bits in byte 4 of the common record.
enum UnitChoice { kUnitAltitude, kUnitPressure, kUnitDistance, kUnitTemperature, kUnitWeight,
                  kUnitSpeed, kUnitCount };

// The display choices of a profile in the order of their bits (byte 0 bits 0-7, byte 1 bits 0-6).
enum DisplayItem {
    kShowAltitude, kShowBeeper, kShowAscent, kShowVario, kShowStopwatch, kShowCountdown,
    kShowPower, kShowCalories, kShowFat, kShowTemperature, kShowAutoscroll, kShowSkiSpeed,
    kShowSpeed, kShowCadence, kShowHeartRate, kDisplayCount
};

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
    bool operator==(const ClockTime&) const = default;
};

struct Date {
    int year = 2006, month = 1, day = 1;
    bool operator==(const Date&) const = default;
};

// The range a field may take in the window; encoding clamps to it.
struct Range {
    int min, max;
    int clamp(int v) const { return v < min ? min : v > max ? max : v; }
};
inline constexpr Range kAltitudeRange{-500, 9000};
inline constexpr Range kPressureRange{230, 1100};
inline constexpr Range kBodyWeightRange{20, 150};
inline constexpr Range kFitnessRange{1, 4};
inline constexpr Range kHeartRateRange{20, 250}; // HR and target limits, zone limits
inline constexpr Range kTime2Range{-1, 24};
inline constexpr Range kEquipmentWeightRange{0, 100};
inline constexpr Range kCircumferenceRange{500, 3000};
inline constexpr Range kCounterRange{1, 99};

struct CommonSettings {
    int altitude = 0;         // m or ft, as shown
    double pressure = 1000.0; // hPa or inHg, as shown
    std::array<bool, kUnitCount> firstUnit{true, true, true, true, true, true};
    ClockTime time;
    int time2Hour = 0;
    Date date{2006, 1, 1};
    Date birth{1990, 1, 1};
    int weight = 75;
    int sex = 1; // 0 female, 1 male
    int fitness = 2;
    int hrMin = 60, hrMax = 180, targetMin = 60, targetMax = 180;
    ClockTime countdown{0, 10, 0};
    int alarmHour = 0, alarmMinute = 0;
    bool alarmActive = false;
    bool clock24 = true;
    bool operator==(const CommonSettings&) const = default;
};

struct Zone {
    bool active = true;
    ClockTime timer{0, 10, 0};
    int low = 0, high = 0;
    bool operator==(const Zone&) const = default;
};

struct Manager {
    bool active = false;
    int counter = 1;
    std::array<Zone, 3> zones;
    bool operator==(const Manager&) const = default;
};

inline constexpr std::array<int, 4> kIntervals{2, 5, 10, 20}; // seconds, in the window's order

struct Profile {
    std::array<bool, kDisplayCount> display{};
    int intervalSeconds = 20;
    int weight = 18;
    int circumference = 2080;
    Manager hr, cad;
    std::int64_t totalHours = 0;
    double distanceKm = 0;
    std::int64_t calories = 0;
    bool operator==(const Profile&) const = default;
};

// Profiles 1 to 5 are the window pages "Bike1", "Bike2", "RDS", "Alp" and "Run".
inline constexpr std::array<const char*, kProfileCount> kProfileNames{"Bike1", "Bike2", "RDS",
                                                                      "Alp", "Run"};

// A timer or countdown as its field shows it, "hh:mm:ss".
std::string timerText(const ClockTime& t);
// The hours, minutes and seconds of an "hh:mm:ss" text (characters 1-2, 4-5 and the last two);
// what is no number, or negative, counts as 0.
ClockTime parseTimerText(std::string_view text);

// The window's default values; profile numbers 1 to 5.
CommonSettings defaultCommon();
Profile defaultProfile(int profile);

// Halves to even, as every spin value is rounded before it is stored.
double roundHalfEven(double v);

// Day of the week, Monday 0 .. Sunday 6; -1 for an invalid date.
int weekdayFromMonday(const Date& d);

CommonRecord encodeCommon(const CommonSettings& s);
// Fills s from a record; the weekday bytes are ignored. False (s unchanged) when the record is
// not 40 bytes long.
bool decodeCommon(std::span<const std::uint8_t> record, CommonSettings& s);
// The second time's hour from the first time's hour and byte 8, wrapped into 0..23.
int time2HourFromByte(int hour, std::uint8_t diffByte);

ProfileRecord encodeProfile(const Profile& p);
// Fills p from a record; an interval other than 2, 5, 10 or 20 s leaves p's as it was. False (p
// unchanged) when the record is not 80 bytes long.
bool decodeProfile(std::span<const std::uint8_t> record, Profile& p);

} // namespace vd::tav5
