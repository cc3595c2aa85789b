/*
 * Converts window values to the fixed-size device records and back, with the rounding, weekday,
 * timer text and default values this needs. The encoders start from a zeroed array, write by
 * offset and force numbers into range, so bytes they skip stay 0. The decoders mostly read in
 * record order through a ByteReader and do not clamp: only an impossible time or date, or an
 * unknown interval, is dropped in favour of the value already in the target. The target should
 * therefore hold sensible values before decoding.
 */
#include "tav5setup/core/settings_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/bytes.h"
#include "common/datetime.h"

namespace vd::tav5 {

namespace {

// Saturates where a plain cast would wrap: 300 becomes 255 and -1 becomes 0.
std::uint8_t byteOf(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

// Saturates at both ends, because converting a double outside the integer's range is undefined
// behaviour.
std::uint32_t u32Of(double v) {
    const double r = roundHalfEven(v);
    return r <= 0 ? 0 : r >= 4294967295.0 ? 0xFFFFFFFFu : std::uint32_t(r);
}

// High byte first: -500 is stored as 0xFE, 0x0C.
void putS16be(std::uint8_t* p, int v) {
    const auto u = std::uint16_t(std::int16_t(std::clamp(v, -32768, 32767)));
    p[0] = std::uint8_t(u >> 8);
    p[1] = std::uint8_t(u);
}

// The year is split in two bytes, so 2006 is stored as 6, then 20.
void putDate(std::uint8_t* p, const Date& d) {
    p[0] = byteOf(d.day);
    p[1] = byteOf(d.month);
    p[2] = byteOf(d.year % 100);
    p[3] = byteOf(d.year / 100);
}

// A date from day, month, century and year-in-century bytes; unchanged when it is no date.
void takeDate(ByteReader& r, Date& d) {
    // Separate declarators are evaluated left to right, which keeps the reads in record order; as
    // arguments of one call their order would be unspecified.
    const int day = r.u8(), month = r.u8(), yy = r.u8(), century = r.u8();
    const Date read{century * 100 + yy, month, day};
    if (isValidDate(read.year, read.month, read.day))
        d = read;
}

// Sets all three parts or none, so a bad minute cannot leave a half-updated time.
void takeTime(ClockTime& t, int h, int m, int s) {
    if (encodeTime(h, m, s))
        t = {h, m, s};
}

// Bytes 1 and 5 of the zone are not written here, so they are zero only because the caller's
// record starts zeroed. Limits are raised to at least 20, so a zone left at its default 0 is
// stored as 20.
void putZone(std::uint8_t* p, const Zone& z) {
    using namespace profile_at;
    p[kZoneActive] = z.active ? 1 : 0;
    p[kZoneSeconds] = byteOf(z.timer.second);
    p[kZoneMinutes] = byteOf(z.timer.minute);
    p[kZoneHours] = byteOf(z.timer.hour);
    p[kZoneLow] = byteOf(kHeartRateRange.clamp(z.low));
    p[kZoneHigh] = byteOf(kHeartRateRange.clamp(z.high));
}

Zone takeZone(std::span<const std::uint8_t> z) {
    using namespace profile_at;
    Zone out;
    // Only the value 1 means active; any other byte reads as inactive.
    out.active = z[kZoneActive] == 1;
    out.timer = {z[kZoneHours], z[kZoneMinutes], z[kZoneSeconds]};
    out.low = z[kZoneLow];
    out.high = z[kZoneHigh];
    return out;
}

void putManager(std::uint8_t* rec, std::size_t activeAt, std::size_t counterAt,
                std::size_t zonesAt, const Manager& m) {
    rec[activeAt] = m.active ? 1 : 0;
    rec[counterAt] = byteOf(kCounterRange.clamp(m.counter));
    for (std::size_t i = 0; i < m.zones.size(); ++i)
        putZone(rec + zonesAt + i * profile_at::kZoneSize, m.zones[i]);
}

void takeManager(std::span<const std::uint8_t> rec, std::size_t activeAt, std::size_t counterAt,
                 std::size_t zonesAt, Manager& m) {
    m.active = rec[activeAt] == 1;
    m.counter = rec[counterAt];
    for (std::size_t i = 0; i < m.zones.size(); ++i)
        m.zones[i] = takeZone(rec.subspan(zonesAt + i * profile_at::kZoneSize, profile_at::kZoneSize));
}

} // namespace

// Rounds to the nearest whole number, with 2.5 giving 2, 3.5 giving 4 and -2.5 giving -2. NaN and
// infinities give 0, so callers can go on to an integer conversion.
double roundHalfEven(double v) {
    if (!std::isfinite(v))
        return 0;
    const double r = std::round(v);
    // std::round takes halves away from zero; step back to the even neighbour.
    if (std::fabs(v - std::trunc(v)) == 0.5 && std::fmod(r, 2.0) != 0)
        return r - std::copysign(1.0, v);
    return r;
}

int weekdayFromMonday(const Date& d) {
    const auto days = encodeDate(d.year, d.month, d.day);
    if (!days)
        return -1;
    // Day 0, 30 December 1899, was a Saturday.
    const long n = long(*days) + 5;
    // Saturday is 5 when Monday is 0, hence the offset above: day 2, 1 January 1900, gives 7 % 7 =
    // 0, a Monday. The second modulo keeps the result in 0..6 for day numbers below zero.
    return int(((n % 7) + 7) % 7);
}

std::string timerText(const ClockTime& t) {
    // With each part clamped to 255 the longest text is "255:255:255", 11 characters and the
    // terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d", std::clamp(t.hour, 0, 255),
                  std::clamp(t.minute, 0, 255), std::clamp(t.second, 0, 255));
    return buf;
}

ClockTime parseTimerText(std::string_view text) {
    // Skips blanks, so a partly filled field such as "1 " counts as 1. The callers below pass at
    // most two characters, so v cannot overflow.
    auto number = [](std::string_view field) {
        int v = 0;
        bool any = false;
        for (const char c : field) {
            if (c == ' ')
                continue;
            if (c < '0' || c > '9')
                return 0; // a sign or anything else: no valid count
            v = v * 10 + (c - '0');
            any = true;
        }
        return any ? v : 0;
    };
    // The minutes end at the fifth character, so a shorter text has none; "12:34" still gives 12 h
    // 34 min with 0 seconds.
    if (text.size() < 5)
        return {};
    return {number(text.substr(0, 2)), number(text.substr(3, 2)),
            text.size() >= 7 ? number(text.substr(text.size() - 2)) : 0};
}

CommonSettings defaultCommon() { return CommonSettings{}; }

Profile defaultProfile(int profile) {
    Profile p;
    // Everything is shown except what the next lines switch off: profiles 1 and 2 keep speed and
    // cadence, 3 keeps speed, 4 keeps ski speed and 5 has none of the three.
    p.display.fill(true);
    p.display[kShowSpeed] = profile <= 3;
    p.display[kShowSkiSpeed] = profile == 4;
    p.display[kShowCadence] = profile <= 2;
    static constexpr int kHrLimits[3][2] = {{80, 100}, {100, 120}, {120, 140}};
    static constexpr int kCadLimits[3][2] = {{40, 60}, {60, 80}, {80, 100}};
    for (int i = 0; i < 3; ++i) {
        p.hr.zones[i].low = kHrLimits[i][0];
        p.hr.zones[i].high = kHrLimits[i][1];
        p.cad.zones[i].low = kCadLimits[i][0];
        p.cad.zones[i].high = kCadLimits[i][1];
    }
    return p;
}

int time2HourFromByte(int hour, std::uint8_t diffByte) {
    // Bytes above 24 are negative differences: at hour 23, byte 234 is -22 and gives hour 1.
    const int diff = diffByte > 24 ? int(diffByte) - 256 : int(diffByte);
    // For the bytes a device sends (-23..24) this adds or takes 24 once; a damaged byte or hour
    // still lands in 0..23.
    return ((hour + diff) % 24 + 24) % 24;
}

CommonRecord encodeCommon(const CommonSettings& s) {
    using namespace common_at;
    CommonRecord rec{};
    putS16be(&rec[kAltitude], kAltitudeRange.clamp(s.altitude));
    // Clamped before the scaling, so the product is at most 11000 and fits the signed 16-bit
    // field.
    putS16be(&rec[kPressure], int(roundHalfEven(std::clamp(s.pressure, double(kPressureRange.min),
                                                           double(kPressureRange.max)) * 10)));
    for (int u = 0; u < kUnitCount; ++u)
        if (s.firstUnit[u])
            rec[kUnits] |= std::uint8_t(1u << u);
    rec[kTime] = byteOf(s.time.hour);
    rec[kTime + 1] = byteOf(s.time.minute);
    rec[kTime + 2] = byteOf(s.time.second);
    // Needs the hour byte written above. A negative difference wraps modulo 256, so 1 - 23 is
    // stored as 234, which time2HourFromByte undoes.
    rec[kTime2] = std::uint8_t(kTime2Range.clamp(s.time2Hour) - rec[kTime]);
    // An invalid date gives -1, which byteOf stores as 0, the same byte as Monday.
    rec[kDateWeekday] = byteOf(weekdayFromMonday(s.date));
    putDate(&rec[kDate], s.date);
    // Shifts to a week that starts on Sunday: Sunday 6 becomes 0 and Monday 0 becomes 1. An
    // invalid date also ends up as 0.
    rec[kBirthWeekday] = byteOf((weekdayFromMonday(s.birth) + 1) % 7);
    putDate(&rec[kBirth], s.birth);
    rec[kWeight] = byteOf(kBodyWeightRange.clamp(s.weight));
    rec[kSex] = s.sex == 0 ? 0 : 1;
    rec[kFitness] = byteOf(kFitnessRange.clamp(s.fitness));
    rec[kHrMin] = byteOf(kHeartRateRange.clamp(s.hrMin));
    rec[kHrMax] = byteOf(kHeartRateRange.clamp(s.hrMax));
    rec[kTargetMin] = byteOf(kHeartRateRange.clamp(s.targetMin));
    rec[kTargetMax] = byteOf(kHeartRateRange.clamp(s.targetMax));
    rec[kCountdown] = byteOf(s.countdown.hour);
    rec[kCountdown + 1] = byteOf(s.countdown.minute);
    rec[kCountdown + 2] = byteOf(s.countdown.second);
    rec[kAlarm] = byteOf(s.alarmHour);
    rec[kAlarm + 1] = byteOf(s.alarmMinute);
    rec[kAlarmActive] = s.alarmActive ? 1 : 0;
    rec[kClockFlags] = s.clock24 ? 1 : 0;
    return rec;
}

bool decodeCommon(std::span<const std::uint8_t> record, CommonSettings& s) {
    if (record.size() != kCommonSize)
        return false;
    // The reader only moves forward from here, so each read must stay in layout order, and even an
    // ignored byte has to be read to reach the next field.
    ByteReader r(record);
    s.altitude = std::int16_t(r.u16be());
    s.pressure = std::int16_t(r.u16be()) / 10.0;
    const std::uint8_t units = r.u8();
    for (int u = 0; u < kUnitCount; ++u)
        s.firstUnit[u] = units & (1u << u);
    const int h = r.u8(), m = r.u8(), sec = r.u8();
    takeTime(s.time, h, m, sec);
    // Uses the raw hour h, not s.time.hour, which keeps its old value when the time was refused;
    // the stored difference is relative to that byte.
    s.time2Hour = time2HourFromByte(h, r.u8());
    r.u8(); // weekday, written only
    takeDate(r, s.date);
    r.u8(); // weekday, written only
    takeDate(r, s.birth);
    s.weight = r.u8();
    s.sex = r.u8() == 0 ? 0 : 1;
    s.fitness = r.u8();
    s.hrMin = r.u8();
    s.hrMax = r.u8();
    s.targetMin = r.u8();
    s.targetMax = r.u8();
    s.countdown.hour = r.u8();
    s.countdown.minute = r.u8();
    s.countdown.second = r.u8();
    s.alarmHour = r.u8();
    s.alarmMinute = r.u8();
    s.alarmActive = r.u8() == 1;
    s.clock24 = r.u8() & 1;
    return r.ok();
}

ProfileRecord encodeProfile(const Profile& p) {
    using namespace profile_at;
    ProfileRecord rec{};
    // Item i goes to bit i % 8 of byte i / 8, so kShowSpeed, item 12, is bit 4 of the second byte.
    // The 15 items leave that byte's bit 7 free for the fixed 1 below.
    for (int i = 0; i < kDisplayCount; ++i)
        if (p.display[i])
            rec[kDisplay + i / 8] |= std::uint8_t(1u << (i % 8));
    rec[kDisplay + 1] |= 0x80;
    rec[kInterval] = byteOf(p.intervalSeconds);
    rec[kWeight] = byteOf(kEquipmentWeightRange.clamp(p.weight));
    putU16le(&rec[kCircumference], std::uint16_t(kCircumferenceRange.clamp(p.circumference)));
    putManager(rec.data(), kHrActive, kHrCounter, kHrZones, p.hr);
    putManager(rec.data(), kCadActive, kCadCounter, kCadZones, p.cad);
    // Hours are stored as seconds, negative totals as 0. The multiplication is done in double, so
    // a huge total saturates in u32Of instead of overflowing the integer.
    putU32le(&rec[kTotalSeconds], u32Of(double(std::max<std::int64_t>(p.totalHours, 0)) * 3600));
    putU32le(&rec[kTotalMetres], u32Of(p.distanceKm * 1000));
    putU32le(&rec[kTotalKcal], u32Of(double(p.calories)));
    return rec;
}

bool decodeProfile(std::span<const std::uint8_t> record, Profile& p) {
    using namespace profile_at;
    if (record.size() != kProfileSize)
        return false;
    ByteReader r(record);
    const std::uint16_t bits = r.u16le();
    for (int i = 0; i < kDisplayCount; ++i)
        p.display[i] = bits & (1u << i);
    const int interval = r.u8();
    if (std::find(kIntervals.begin(), kIntervals.end(), interval) != kIntervals.end())
        p.intervalSeconds = interval;
    p.weight = r.u8();
    p.circumference = r.s16le();
    // The managers are read from the record by offset and do not move r, which still stands at
    // byte 6; the seek below is what brings it to the totals.
    takeManager(record, kHrActive, kHrCounter, kHrZones, p.hr);
    takeManager(record, kCadActive, kCadCounter, kCadZones, p.cad);
    r.seek(kTotalSeconds);
    // Integer division drops a started hour: 7199 seconds read as 1 hour.
    p.totalHours = r.u32le() / 3600;
    p.distanceKm = r.u32le() / 1000.0;
    p.calories = r.u32le();
    return r.ok();
}

} // namespace vd::tav5
