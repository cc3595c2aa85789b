// The FIT activity file of a tour. Message and field numbers are those of the FIT profile:
//   file_id 0, device_info 23, event 21, record 20, lap 19, session 18, activity 34.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tour/files/export.h"
#include "tour/files/export_common.h"
#include "tour/files/fit_writer.h"

namespace vd::tour {
namespace {

using fit::Field;

using fit::kActivity;
using fit::kDeviceInfo;
using fit::kEvent;
using fit::kFileId;
using fit::kFitEpochUnix;
using fit::kLap;
using fit::kRecord;
using fit::kSession;
using fit::kTimestamp;

// Field number that carries a lap's index, counted from 0, and the session's index.
constexpr std::uint8_t kMessageIndex = 254;
constexpr int kManufacturerDevelopment = 255;

// The numbers are FIT's sport codes: 2 cycling, 1 running, 0 generic.
std::uint8_t fitSport(const TTourData& t) {
    switch (exportSport(t)) {
    case ExportSport::Cycling: return 2;
    case ExportSport::Running: return 1;
    default: return 0;
    }
}

// Seconds as FIT counts them: since its epoch in UTC for a dated tour, since the start otherwise
// (FIT reads values below 0x10000000 as relative times).
class FitClock {
public:
    FitClock(const TTourData& t, const TimeZone& zone) : clock_(t, zone) {}
    // Decided for each sample: one whose time is too early for an absolute FIT time gets its
    // seconds since the start instead, with negative times raised to 0.
    std::int64_t at(const TTourSample& s) const {
        if (absolute(s))
            return clock_.utc(s) - kFitEpochUnix;
        return std::max(0, s.Time);
    }
    bool absolute(const TTourSample& s) const {
        // The limit lies about eight and a half years after the FIT epoch, so a dated tour from
        // before mid-1998 is written with relative times.
        return clock_.dated() && clock_.utc(s) - kFitEpochUnix >= 0x10000000;
    }
    // The local clock time of a moment in FIT seconds, by the zone's offset at that moment.
    std::int64_t local(std::int64_t fitSeconds) const {
        // The zone lookup wants Unix seconds, so the epoch is added for the lookup alone; the
        // result stays in FIT seconds.
        return fitSeconds + clock_.utcOffsetAt(fitSeconds + kFitEpochUnix);
    }

private:
    ExportClock clock_;
};

// Fixed-point values in their field's range; nothing when the value does not fit.
std::optional<std::int64_t> scaled(double v, double scale, double offset, double max) {
    // The finite test must come first, since a NaN would pass both range comparisons below and
    // reach the integer conversion.
    if (!std::isfinite(v))
        return std::nullopt;
    const double x = std::round((v + offset) * scale);
    if (x < 0 || x > max)
        return std::nullopt;
    return std::int64_t(x);
}

// Steps of 0.2 m from -500 m: 412 m becomes (412 + 500) * 5 = 4560. 0xFFFE is the top because FIT
// reads 0xFFFF as "no value".
std::optional<std::int64_t> altitude(float m) {
    const auto v = exportValue(m);
    return v ? scaled(*v, 5, 500, 0xFFFE) : std::nullopt;
}
// Millimetres per second: 36 km/h is 10 m/s and becomes 10000. Speeds above about 235.9 km/h do
// not fit and are left out.
std::optional<std::int64_t> speed(float kmh) {
    const auto v = exportValue(kmh);
    return v ? scaled(*v / 3.6, 1000, 0, 0xFFFE) : std::nullopt;
}
// The field is a signed byte in which 127 means "no value", so 126 is the highest temperature
// written.
std::optional<std::int64_t> temperature(float c) {
    const auto v = exportTemp(c);
    return v && *v >= -127 && *v <= 126 ? std::optional<std::int64_t>(*v) : std::nullopt;
}
// exportPower lets through up to a million watts; the 16-bit field needs this tighter limit.
std::optional<std::int64_t> power(float w) {
    const auto v = exportPower(w);
    return v && *v <= 0xFFFE ? std::optional<std::int64_t>(*v) : std::nullopt;
}
// Degrees as FIT keeps them: 2^31 semicircles are 180 degrees.
std::int64_t semicircles(double deg) {
    // 90 degrees become 1073741824. 180 degrees would be 2^31, one more than the signed field can
    // hold, and are clamped to 0x7FFFFFFE, since 0x7FFFFFFF means "no value".
    return std::clamp<std::int64_t>(std::llround(deg * (2147483648.0 / 180.0)), -0x7FFFFFFF, 0x7FFFFFFE);
}
// From units of 10 m to centimetres: 1234, which is 12.34 km, becomes 1234000. Negative distances
// become 0 and the top stays below FIT's "no value" 0xFFFFFFFF.
std::int64_t distance(long long dist10m) {
    return std::clamp<long long>(dist10m * 1000, 0, 0xFFFFFFFE);
}
// Durations in FIT are thousandths of a second; the same limits apply as for distances.
std::int64_t millis(long long seconds) {
    return std::clamp<long long>(seconds * 1000, 0, 0xFFFFFFFE);
}

// Heart rate, cadence, speed and power figures over samples [first, end).
struct Figures {
    int maxPuls = 0, nPuls = 0;
    double sumPuls = 0;
    int maxCad = 0, nCad = 0;
    double sumCad = 0;
    float maxSpeed = 0;
    std::int64_t maxPower = 0, nPower = 0;
    double sumPower = 0;
    // Each figure has its own count, so a sample without power still adds its heart rate. Readings
    // of 0 W or cadence 0 pass the filters and lower the averages.
    void add(const TTourSample& s, float watts) {
        if (const auto v = power(watts)) {
            maxPower = std::max(maxPower, *v);
            sumPower += double(*v);
            ++nPower;
        }
        if (const auto v = exportPuls(s.Puls)) {
            maxPuls = std::max(maxPuls, *v);
            sumPuls += *v;
            ++nPuls;
        }
        if (const auto v = exportCad(s.Cad)) {
            maxCad = std::max(maxCad, *v);
            sumCad += *v;
            ++nCad;
        }
        if (hasValue(s.Speed) && std::isfinite(s.Speed))
            maxSpeed = std::max(maxSpeed, s.Speed);
    }
};

// Appends the heart-rate, cadence and speed fields that have values, with the field numbers of
// the lap or session message.
struct FigureFields {
    // Filled by position at the two calls, so the order here must match the number lists there.
    std::uint8_t avgPuls, maxPuls, avgCad, maxCad, avgSpeed, maxSpeed, avgPower, maxPower;
};
void addFigures(std::vector<Field>& f, const Figures& x, double avgSpeedKmh,
                const FigureFields& n) {
    // The count guards the division and leaves both fields out when no sample had a reading.
    if (x.nPuls > 0) {
        f.push_back({n.avgPuls, fit::kUint8, std::lround(x.sumPuls / x.nPuls)});
        f.push_back({n.maxPuls, fit::kUint8, x.maxPuls});
    }
    if (x.nCad > 0) {
        f.push_back({n.avgCad, fit::kUint8, std::lround(x.sumCad / x.nCad)});
        f.push_back({n.maxCad, fit::kUint8, x.maxCad});
    }
    // Speeds have no count to test; speed() itself drops a figure that is absent or does not fit.
    if (const auto v = speed(float(avgSpeedKmh)))
        f.push_back({n.avgSpeed, fit::kUint16, *v});
    if (const auto v = speed(x.maxSpeed))
        f.push_back({n.maxSpeed, fit::kUint16, *v});
    if (x.nPower > 0) {
        f.push_back({n.avgPower, fit::kUint16, std::llround(x.sumPower / double(x.nPower))});
        f.push_back({n.maxPower, fit::kUint16, x.maxPower});
    }
}

// Time with speed above 0 over samples [first, last], as the tour's running time counts it.
long long runTime(const std::vector<TTourSample>& s, std::size_t first, std::size_t last) {
    // Each stretch of time belongs to the sample that ends it, so the sum starts at first + 1.
    // With samples at 0, 10 and 20 s and speed 0 at the second, 10 s count. Steps back in time
    // count as 0.
    long long t = 0;
    for (std::size_t i = first + 1; i <= last && i < s.size(); ++i)
        if (hasValue(s[i].Speed) && s[i].Speed > 0)
            t += std::max(0LL, static_cast<long long>(s[i].Time) - s[i - 1].Time);
    return t;
}

} // namespace

// Writes the messages in order: file id, device, timer start, one record per sample, timer stop,
// laps, session, activity. Records and laps are skipped for a tour without samples, but the
// session and activity are still written from the slot's totals.
std::string TourFit(const TTourData& tour, const TimeZone& zone) {
    const TTourSlot& slot = tour.slot(0);
    const auto& samples = slot.Samples;
    const FitClock clock(tour, zone);
    const std::uint8_t sport = fitSport(tour);
    const auto watts = [&](const TTourSample& s) { return slot.Grid.cell(s.Row, colLeist).asFloat(); };
    const TTourSample none;
    // Without samples a default one supplies the start time, and the end equals the start.
    const std::int64_t start = samples.empty() ? clock.at(none) : clock.at(samples.front());
    const std::int64_t end = samples.empty() ? start : clock.at(samples.back());
    fit::Writer w;

    w.message(kFileId, {{0, fit::kEnum, 4}, // activity file
                        {1, fit::kUint16, kManufacturerDevelopment},
                        {2, fit::kUint16, tour.DeviceType},
                        {4, fit::kUint32, start}});
    w.message(kDeviceInfo, {{kTimestamp, fit::kUint32, start},
                            {0, fit::kUint8, 0}, // the device that recorded the tour
                            {2, fit::kUint16, kManufacturerDevelopment},
                            {4, fit::kUint16, tour.DeviceType}});
    // Event 0 is the timer and type 0 its start; the matching stop follows the last record with
    // type 4.
    w.message(kEvent, {{kTimestamp, fit::kUint32, start}, {0, fit::kEnum, 0}, {1, fit::kEnum, 0}});

    std::vector<Field> f;
    for (const TTourSample& s : samples) {
        // One vector serves all records, so it must be emptied or the previous sample's fields
        // would be written again.
        f.clear();
        f.push_back({kTimestamp, fit::kUint32, clock.at(s)});
        // Latitude and longitude are written as a pair or not at all.
        if (hasPosition(s)) {
            f.push_back({0, fit::kSint32, semicircles(s.LatDeg)});
            f.push_back({1, fit::kSint32, semicircles(s.LonDeg)});
        }
        f.push_back({5, fit::kUint32, distance(s.Dist)});
        if (const auto v = altitude(s.Alti))
            f.push_back({2, fit::kUint16, *v});
        if (const auto v = speed(s.Speed))
            f.push_back({6, fit::kUint16, *v});
        if (const auto v = exportPuls(s.Puls))
            f.push_back({3, fit::kUint8, *v});
        if (const auto v = exportCad(s.Cad))
            f.push_back({4, fit::kUint8, *v});
        if (const auto v = temperature(s.Temp))
            f.push_back({13, fit::kSint8, *v});
        if (const auto v = power(watts(s)))
            f.push_back({7, fit::kUint16, *v});
        w.message(kRecord, f);
    }
    w.message(kEvent, {{kTimestamp, fit::kUint32, end}, {0, fit::kEnum, 0}, {1, fit::kEnum, 4}});

    const auto laps = exportLaps(tour);
    for (std::size_t l = 0; l < laps.size(); ++l) {
        const ExportLap& lap = laps[l];
        // A lap exists only when there are samples, so size() - 1 cannot wrap around here.
        const std::size_t last = l + 1 == laps.size() ? samples.size() - 1 : lap.end;
        const TTourSample& a = samples[lap.first];
        const TTourSample& b = samples[last];
        Figures x;
        // Times and distances run up to the sample at last, but the figures stop before lap.end,
        // so the sample that opens the next lap is not counted twice.
        for (std::size_t i = lap.first; i < lap.end; ++i)
            x.add(samples[i], watts(samples[i]));
        const long long elapsed = static_cast<long long>(b.Time) - a.Time;
        const long long moving = runTime(samples, lap.first, last);
        const long long meters = (static_cast<long long>(b.Dist) - a.Dist) * 10;
        // The message's timestamp is the lap's end; its start goes in field 2.
        f = {{kTimestamp, fit::kUint32, clock.at(b)},
             {kMessageIndex, fit::kUint16, std::int64_t(l)},
             {0, fit::kEnum, 9}, // lap
             {1, fit::kEnum, 1}, // stop
             {2, fit::kUint32, clock.at(a)},
             {7, fit::kUint32, millis(elapsed)},
             {8, fit::kUint32, millis(moving)},
             {9, fit::kUint32, distance(static_cast<long long>(b.Dist) - a.Dist)},
             {11, fit::kUint16, lap.calories},
             {24, fit::kEnum, l == 0 && laps.size() == 1 ? 7 : 0}, // session end or manual
             {25, fit::kEnum, sport}};
        // The average is over moving time, not elapsed time: 5000 m in 600 s of movement give 30
        // km/h. A lap without movement passes 0 and avoids the division.
        addFigures(f, x, moving > 0 ? meters / 1000.0 / (moving / 3600.0) : 0.0,
                   {15, 16, 17, 18, 13, 14, 19, 20});
        w.message(kLap, f);
    }

    // Gathered afresh from all samples, because averages of the laps' averages would weigh short
    // and long laps alike.
    Figures all;
    for (const TTourSample& s : samples)
        all.add(s, watts(s));
    // Uses the slot's stored totals instead of adding up the laps. TotalDist is in units of 10 m,
    // hence the factor 10 to metres.
    const double avgSpeed =
        slot.RunTime > 0 ? slot.TotalDist * 10.0 / 1000.0 / (slot.RunTime / 3600.0) : 0.0;
    // Calories and altitude totals are held to 0 to 0xFFFE, so neither a negative total nor a very
    // large one can turn into another number or "no value" in 16 bits.
    f = {{kTimestamp, fit::kUint32, end},
         {kMessageIndex, fit::kUint16, 0},
         {0, fit::kEnum, 8}, // session
         {1, fit::kEnum, 1}, // stop
         {2, fit::kUint32, start},
         {5, fit::kEnum, sport},
         {7, fit::kUint32, millis(slot.TotalTime)},
         {8, fit::kUint32, millis(slot.RunTime)},
         {9, fit::kUint32, distance(slot.TotalDist)},
         {11, fit::kUint16, std::clamp(slot.Calories, 0, 0xFFFE)},
         {22, fit::kUint16, std::clamp(slot.UpAlti, 0, 0xFFFE)},
         {23, fit::kUint16, std::clamp(slot.DownAlti, 0, 0xFFFE)},
         {25, fit::kUint16, 0},
         {26, fit::kUint16, std::int64_t(laps.size())}};
    // The session's field numbers for these figures are each one higher than the lap's.
    addFigures(f, all, avgSpeed, {16, 17, 18, 19, 14, 15, 20, 21});
    w.message(kSession, f);

    // Closes the file as an activity of one session; its duration is the riding time, not the
    // recording time.
    f = {{kTimestamp, fit::kUint32, end},
         {0, fit::kUint32, millis(slot.RunTime)},
         {1, fit::kUint16, 1},
         {2, fit::kEnum, 0},   // manual
         {3, fit::kEnum, 26},  // activity
         {4, fit::kEnum, 1}};  // stop
    // The local clock time at the message's own time, for readers that show the ride in the
    // rider's time: a ride through the night the clocks change ends in the new offset.
    if (!samples.empty() && clock.absolute(samples.back()))
        f.push_back({5, fit::kUint32, clock.local(end)});
    w.message(kActivity, f);
    return w.finish();
}

} // namespace vd::tour
