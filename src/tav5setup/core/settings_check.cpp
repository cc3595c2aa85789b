/*
 * Checks the values in a set of device records and words what it finds. checkRecords() goes
 * through the common record and then the profiles and returns the first value that is out of range
 * or no valid time or date. limitsInWrongOrder() is a separate check that gathers every low limit
 * above its high one. Both describe a finding as a FieldProblem with its numbers already turned
 * into text, and problemText() makes an English sentence of it.
 */
#include "tav5setup/core/settings_check.h"

#include <cstdio>
#include <limits>
#include <span>

#include "common/bytes.h"
#include "common/datetime.h"

namespace vd::tav5 {

namespace {

// A timer field shows two digits per part.
constexpr int kTimerPartMax = 99;
// The calories field holds a signed 32-bit count.
constexpr std::uint32_t kCaloriesMax = std::numeric_limits<std::int32_t>::max();

// Multi-byte values of a record, read through the bounds-checked reader.
long s16beAt(std::span<const std::uint8_t> rec, std::size_t at) {
    // High byte first, then taken as signed: the bytes 0xFF 0x9C give 65436 unsigned and -100
    // after the cast.
    ByteReader r(rec);
    r.seek(at);
    return std::int16_t(r.u16be());
}
long s16leAt(std::span<const std::uint8_t> rec, std::size_t at) {
    // Low byte first, unlike the common record's values: 0x34 0x08 gives 0x0834, which is 2100.
    ByteReader r(rec);
    r.seek(at);
    return r.s16le();
}
long u32leAt(std::span<const std::uint8_t> rec, std::size_t at) {
    ByteReader r(rec);
    r.seek(at);
    // Where long has 32 bits, a count above 2147483647 turns negative here; the lower limit of 0
    // in checkProfile() still rejects it.
    return long(r.u32le());
}

std::string timeText(int h, int m, int s) {
    char buf[24];
    // Pads each part to at least two digits, so 7, 5, 0 gives "07:05:00"; a part of 100 or more
    // keeps its three digits and shows up in full in the message.
    std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d", h, m, s);
    return buf;
}

// Collects the first problem; later checks are skipped once one is found.
class Checker {
public:
    // The block is fixed per Checker and goes into each problem it makes: 0 for the common record,
    // 1 to 5 for a profile.
    explicit Checker(int block) : block_(block) {}

    // Both limits are allowed values. The text is built only for the first problem, since found()
    // then blocks the later checks.
    void range(Field f, long v, long lo, long hi, int zone = 0) {
        if (!found() && (v < lo || v > hi))
            problem_ = problem(FieldProblem::OutOfRange, f, zone, std::to_string(v),
                               std::to_string(lo), std::to_string(hi));
    }
    // Takes hours, minutes, seconds in that order. This is a duration and no time of day, so
    // 00:75:00 passes and 00:100:00 does not.
    void timer(Field f, const std::uint8_t* hms, int zone = 0) {
        const int h = hms[0], m = hms[1], s = hms[2];
        if (!found() && (h > kTimerPartMax || m > kTimerPartMax || s > kTimerPartMax))
            problem_ = problem(FieldProblem::OutOfRange, f, zone, timeText(h, m, s),
                               timeText(0, 0, 0), timeText(99, 99, 99));
    }
    void timeOfDay(Field f, int h, int m, int s) {
        if (!found() && !encodeTime(h, m, s))
            problem_ = problem(FieldProblem::NotATime, f, 0, timeText(h, m, s));
    }
    // Day, month, year % 100, year / 100.
    void date(Field f, const std::uint8_t* d) {
        // The century has a byte of its own: 24 in d[2] and 20 in d[3] give 20 * 100 + 24 = 2024.
        const int year = d[3] * 100 + d[2];
        if (!found() && !isValidDate(year, d[1], d[0]))
            problem_ = problem(FieldProblem::NotADate, f, 0,
                               std::to_string(d[0]) + "." + std::to_string(d[1]) + "." +
                                   std::to_string(year));
    }
    bool found() const { return problem_.has_value(); }
    FieldProblem problem(FieldProblem::Kind kind, Field f, int zone, std::string value,
                         std::string lowest = {}, std::string highest = {}) const {
        FieldProblem p;
        p.kind = kind;
        p.block = block_;
        p.field = f;
        p.zone = zone;
        p.value = std::move(value);
        p.lowest = std::move(lowest);
        p.highest = std::move(highest);
        return p;
    }
    // Callable only on a Checker that is given up, as in std::move(c).result(), because it moves
    // the problem out.
    std::optional<FieldProblem> result() && { return std::move(problem_); }

private:
    int block_;
    std::optional<FieldProblem> problem_;
};

// The order of the calls decides which problem is reported when a record has several.
std::optional<FieldProblem> checkCommon(const CommonRecord& rec) {
    using namespace common_at;
    Checker c(0);
    c.timeOfDay(Field::Time, rec[kTime], rec[kTime + 1], rec[kTime + 2]);
    c.date(Field::Date, &rec[kDate]);
    c.range(Field::Altitude, s16beAt(rec, kAltitude), kAltitudeRange.min,
            kAltitudeRange.max);
    // The record holds ten times the pressure, so the limits are scaled to match. The message
    // shows the stored number, which is why fieldName() says "Pressure x 10".
    c.range(Field::Pressure, s16beAt(rec, kPressure), kPressureRange.min * 10,
            kPressureRange.max * 10);
    // The alarm has only hours and minutes; a zero stands in for the seconds.
    c.timeOfDay(Field::Alarm, rec[kAlarm], rec[kAlarm + 1], 0);
    c.date(Field::Birth, &rec[kBirth]);
    c.range(Field::Weight, rec[kWeight], kBodyWeightRange.min, kBodyWeightRange.max);
    c.range(Field::Fitness, rec[kFitness], kFitnessRange.min, kFitnessRange.max);
    // The loop reads four consecutive bytes from kHrMin on, so this list must keep the order of
    // the record.
    const Field limits[] = {Field::HrMin, Field::HrMax, Field::TargetMin, Field::TargetMax};
    for (int i = 0; i < 4; ++i)
        c.range(limits[i], rec[kHrMin + i], kHeartRateRange.min, kHeartRateRange.max);
    c.timer(Field::Countdown, &rec[kCountdown]);
    return std::move(c).result();
}

// Serves the heart rate and the cadence part of a profile alike: the two offsets choose the bytes,
// while cadence only chooses the names to report.
void checkManager(Checker& c, const ProfileRecord& rec, std::size_t counterAt,
                  std::size_t zonesAt, bool cadence) {
    using namespace profile_at;
    c.range(cadence ? Field::CadCounter : Field::HrCounter, rec[counterAt], kCounterRange.min,
            kCounterRange.max);
    for (int z = 0; z < 3; ++z) {
        // Zones lie one after another, kZoneSize bytes apart, so the third begins at zonesAt + 2 *
        // kZoneSize. Reports count them from 1, hence z + 1 below.
        const std::uint8_t* zone = &rec[zonesAt + std::size_t(z) * kZoneSize];
        const Field timer = cadence ? Field::CadTimer : Field::HrTimer;
        const Field low = cadence ? Field::CadLow : Field::HrLow;
        const Field high = cadence ? Field::CadHigh : Field::HrHigh;
        // The timer is stored seconds first.
        const std::uint8_t hms[3] = {zone[kZoneHours], zone[kZoneMinutes], zone[kZoneSeconds]};
        c.timer(timer, hms, z + 1);
        // Cadence limits are held to the heart rate range as well.
        c.range(low, zone[kZoneLow], kHeartRateRange.min, kHeartRateRange.max, z + 1);
        c.range(high, zone[kZoneHigh], kHeartRateRange.min, kHeartRateRange.max, z + 1);
    }
}

std::optional<FieldProblem> checkProfile(int block, const ProfileRecord& rec) {
    using namespace profile_at;
    // The block must be the profile's number from 1 to 5, not its index, or the message names the
    // wrong page.
    Checker c(block);
    c.range(Field::EquipmentWeight, rec[kWeight], kEquipmentWeightRange.min,
            kEquipmentWeightRange.max);
    c.range(Field::Circumference, s16leAt(rec, kCircumference),
            kCircumferenceRange.min, kCircumferenceRange.max);
    checkManager(c, rec, kHrCounter, kHrZones, false);
    checkManager(c, rec, kCadCounter, kCadZones, true);
    c.range(Field::Calories, u32leAt(rec, kTotalKcal), 0, long(kCaloriesMax));
    return std::move(c).result();
}

// A low limit above its high one, added to out.
void order(std::vector<FieldProblem>& out, int block, Field low, int lowValue, Field high,
           int highValue, int zone = 0) {
    // Equal limits are in order.
    if (lowValue <= highValue)
        return;
    // The low field is the one reported and the high one becomes its limit. In zone 2 of block 1,
    // 150 over 120 reads as "HR 2 min: 150 is above" followed by the page, "HR 2 max" and "(120)".
    FieldProblem p{FieldProblem::AboveLimit, block, low, zone, std::to_string(lowValue)};
    p.limit = high;
    p.limitValue = std::to_string(highValue);
    out.push_back(std::move(p));
}

} // namespace

// Does not stop at the first finding: up to 2 + 5 * 2 * 3 = 32 entries, the common record's first.
// The values' ranges are not looked at here.
std::vector<FieldProblem> limitsInWrongOrder(const SettingsRecords& r) {
    std::vector<FieldProblem> out;
    {
        using namespace common_at;
        const CommonRecord& rec = r.common;
        order(out, 0, Field::HrMin, rec[kHrMin], Field::HrMax, rec[kHrMax]);
        order(out, 0, Field::TargetMin, rec[kTargetMin], Field::TargetMax, rec[kTargetMax]);
    }
    using namespace profile_at;
    for (int k = 0; k < kProfileCount; ++k) {
        for (const bool cadence : {false, true}) {
            const std::size_t zonesAt = cadence ? kCadZones : kHrZones;
            for (int z = 0; z < 3; ++z) {
                const std::uint8_t* zone = &r.profiles[k][zonesAt + std::size_t(z) * kZoneSize];
                // Profile index k is block k + 1, since block 0 is the common record.
                order(out, k + 1, cadence ? Field::CadLow : Field::HrLow, zone[kZoneLow],
                      cadence ? Field::CadHigh : Field::HrHigh, zone[kZoneHigh], z + 1);
            }
        }
    }
    return out;
}

std::optional<FieldProblem> checkRecords(const SettingsRecords& r) {
    // A problem in the common record hides those in the profiles until it is corrected, because
    // only one is returned.
    if (auto p = checkCommon(r.common))
        return p;
    for (int k = 0; k < kProfileCount; ++k)
        if (auto p = checkProfile(k + 1, r.profiles[k]))
            return p;
    return std::nullopt;
}

std::string fieldName(int block, Field f, int zone) {
    // Used by the zone fields alone; the others ignore the zone, which is 0 for them.
    const std::string z = std::to_string(zone);
    std::string name;
    switch (f) {
    case Field::Altitude: name = "Altitude"; break;
    case Field::Pressure: name = "Pressure x 10"; break;
    case Field::Time: name = "Time"; break;
    case Field::Date: name = "Date"; break;
    case Field::Birth: name = "Birthdate"; break;
    case Field::Weight: name = "Weight"; break;
    case Field::Fitness: name = "Fitness"; break;
    case Field::HrMin: name = "Heartrate Min"; break;
    case Field::HrMax: name = "Heartrate Max"; break;
    case Field::TargetMin: name = "Target Min"; break;
    case Field::TargetMax: name = "Target Max"; break;
    case Field::Countdown: name = "Countdown"; break;
    case Field::Alarm: name = "Alarm"; break;
    case Field::EquipmentWeight: name = "Equipment weight"; break;
    case Field::Circumference: name = "Circum"; break;
    case Field::HrCounter: name = "HR-Counter"; break;
    case Field::CadCounter: name = "CAD-Counter"; break;
    case Field::HrTimer: name = "HR " + z + " timer"; break;
    case Field::HrLow: name = "HR " + z + " min"; break;
    case Field::HrHigh: name = "HR " + z + " max"; break;
    case Field::CadTimer: name = "CAD " + z + " timer"; break;
    case Field::CadLow: name = "CAD " + z + " min"; break;
    case Field::CadHigh: name = "CAD " + z + " max"; break;
    case Field::Calories: name = "Calories"; break;
    }
    // The same rule as in blockName(): a number outside 1 to 5 stands for the common page.
    const char* page = block >= 1 && block <= kProfileCount ? kProfileNames[block - 1]
                                                            : "Common Settings";
    return std::string(page) + ", " + name;
}

std::string problemText(const FieldProblem& p) {
    // A countdown of 100 hours gives "Common Settings, Countdown: 100:00:00 is outside 00:00:00 to
    // 99:99:99".
    const std::string what = fieldName(p.block, p.field, p.zone) + ": " + p.value;
    switch (p.kind) {
    case FieldProblem::OutOfRange:
        return what + " is outside " + p.lowest + " to " + p.highest;
    case FieldProblem::AboveLimit:
        // The limit is named with the same block and zone, as order() only compares two values of
        // one zone or record.
        return what + " is above " + fieldName(p.block, p.limit, p.zone) + " (" + p.limitValue +
               ")";
    case FieldProblem::NotATime:
        return what + " is no time of day";
    case FieldProblem::NotADate:
        return what + " is no date";
    }
    // Reached only by a kind that the switch does not list.
    return what;
}

} // namespace vd::tav5
