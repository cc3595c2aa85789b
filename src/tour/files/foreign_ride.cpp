/*
 * Turns a ride read from a FIT, TCX or GPX file into a tour. loadRide lets the reader for the
 * format fill a ForeignRide, and rideToTour converts that into samples of slot 0. The conversion
 * first picks device and mode, then drops points out of time order, settles clock offset and
 * distance source, and adds samples with gaps for pauses. Lap marks come last, because they are
 * looked up in the finished samples. Sample times are seconds since the first kept point.
 */
#include "tour/files/foreign_ride.h"

#include <algorithm>
#include <cmath>

#include "common/stamp.h"
#include "tour/derived/saturate.h"
#include "tour/derived/zones.h"
#include "tour/device_codes.h"
#include "tour/edit/marks.h"
#include "tour/files/load_common.h"

namespace vd::tour {
namespace {

// Our own FIT exports name the development maker, our TCX exports the creator "Velodat", both
// with the tour's device family as the product.
constexpr int kManufacturerDevelopment = 255;

// Great-circle distance on a sphere of the mean earth radius, m.
double metersBetween(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    constexpr double kEarthM = 6371008.8;
    const double dLat = (lat2 - lat1) * kRad, dLon = (lon2 - lon1) * kRad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN. One
    // degree of latitude comes out at about 111195 m.
    return 2 * kEarthM * std::asin(std::min(1.0, std::sqrt(a)));
}

bool validPosition(const RidePoint& p) {
    return p.latDeg && p.lonDeg && std::abs(*p.latDeg) <= 90 && std::abs(*p.lonDeg) <= 180;
}

// A missing value, one out of range and NaN all become kNoValue. The limits are inclusive: with
// the ranges used below a pulse of 0 is no value, a cadence of 0 stays 0.
float valueOf(const std::optional<double>& v, double lowest, double highest) {
    return v && *v >= lowest && *v <= highest ? float(*v) : kNoValue;
}

// The offset the exports use: the zone's at the local clock time of the start (ExportClock),
// found here from the UTC start. Of two local times that map to the start, the earlier wins, as
// offsetAtLocal takes the earlier of a repeated hour.
std::int64_t zoneOffsetAtUtc(const TimeZone& zone, std::int64_t utcS) {
    std::optional<std::int64_t> best;
    // An offset fits if the zone gives it back at the local time it leads to. In a zone going from
    // +2 h to +1 h at 01:00 UTC, a start at 02:30 UTC first guesses +2 h, as 02:30 is a repeated
    // local time. That leads to 04:30, where +1 h holds, so it fails; the second guess, +1 h,
    // leads to 03:30 and fits.
    for (std::int64_t guess : {zone.offsetAtLocal(utcS), zone.offsetAtLocal(utcS + zone.offsetAtLocal(utcS))}) {
        if (zone.offsetAtLocal(utcS + guess) == guess && (!best || guess > *best))
            best = guess;
    }
    return best ? *best : zone.offsetAtLocal(utcS);
}

int recModeFor(int family, RideSport sport) {
    for (int mode = 0; mode < 8; ++mode) {
        const std::string text = ModeText(family, 0, mode);
        if (text.empty())
            break;
        // Cycling takes the first mode whose text begins with "Bike", running needs the exact
        // text. With no match the mode falls back to 0, or to 2 for another sport on an unknown
        // device.
        if ((sport == RideSport::Cycling && text.find("Bike") == 0) ||
            (sport == RideSport::Running && text == "Joggen"))
            return mode;
    }
    return family == kFamilyOther && sport == RideSport::Other ? 2 : 0;
}

} // namespace

std::string rideDeviceText(const ForeignRide& ride) {
    switch (ride.format) {
    case RideFormat::Fit: {
        std::string s = "FIT";
        // Either number may be missing: "FIT 1/20", "FIT 1" or "FIT/20".
        if (ride.manufacturer)
            s += " " + std::to_string(*ride.manufacturer);
        if (ride.product)
            s += "/" + std::to_string(*ride.product);
        return s;
    }
    case RideFormat::Tcx: return ride.creator.empty() ? "TCX" : "TCX " + ride.creator;
    case RideFormat::Gpx: return ride.creator.empty() ? "GPX" : "GPX " + ride.creator;
    }
    return {};
}

Status rideToTour(const ForeignRide& ride, TTourData& tour, const TimeZone& zone,
                  const TUnits& units, const UserSettings* user) {
    tour = TTourData{};
    ApplyUserSettings(user ? *user : UserSettings{}, tour, true);
    const bool ourMaker = ride.format == RideFormat::Fit ? ride.manufacturer == kManufacturerDevelopment
                                                         : ride.creator == "Velodat";
    // The range check comes before the cast to eight bits below, so a foreign product number
    // cannot wrap into one of our families.
    const bool ours = ourMaker && ride.product && *ride.product >= kFamilyTav4 &&
                      *ride.product <= kFamilyVxText;
    tour.DeviceType = std::uint8_t(ours ? *ride.product : kFamilyOther);
    tour.RecMode = recModeFor(tour.DeviceType, ride.sport);

    // Points in time order: one that is not after the one before is left out.
    std::vector<const RidePoint*> points;
    // Compared with the last point kept, and equal times are dropped too: 10, 12, 11, 12, 13
    // leaves 10, 12, 13.
    for (const RidePoint& p : ride.points)
        if (points.empty() || p.utcS > points.back()->utcS)
            points.push_back(&p);
    if (points.empty())
        return Status::Damaged;

    const std::int64_t firstUtc = points.front()->utcS;
    // Relative FIT times (a device without a clock) give no date.
    const bool dated = firstUtc >= 86400 * 365LL * 20;
    // The limit, 630720000 s, lies just below the FIT epoch in Unix time, so absolute FIT times
    // count as dated and relative ones, below 0x10000000, do not. An offset given by the file goes
    // before the zone's.
    const std::int64_t offset =
        !dated ? 0 : ride.localOffsetS ? *ride.localOffsetS : zoneOffsetAtUtc(zone, firstUtc);
    // One point with a distance is enough to use the file's distances for the whole ride;
    // positions then add nothing, so the two sources never mix.
    const bool fileDistance =
        std::any_of(points.begin(), points.end(), [](const RidePoint* p) { return p->distM.has_value(); });

    TTourSlot& sl = tour.slot(0);
    double meters = 0;
    const RidePoint* lastPosition = nullptr;
    bool damaged = false;
    auto add = [&](TTourSample s) {
        // Taken before the push, so sample i sits in row kFirstDataRow + i.
        s.Row = kFirstDataRow + int(sl.Samples.size());
        fillSampleRow(sl.Grid, s, units);
        sl.Samples.push_back(std::move(s));
    };
    // Room for every point and a gap after each pause, taken once.
    const std::size_t pauses = std::size_t(
        std::count_if(points.begin(), points.end(), [](const RidePoint* p) { return p->resumes; }));
    sl.Samples.reserve(points.size() + pauses);
    sl.Grid.setRowCount(kFirstDataRow + int(points.size() + pauses));
    for (const RidePoint* p : points) {
        if (fileDistance) {
            // Distance never runs backwards in a tour; a point without one keeps the last.
            if (p->distM && *p->distM > meters)
                meters = *p->distM;
        } else if (validPosition(*p)) {
            // The first valid position only sets the starting point. Points without one are
            // bridged by a straight line to the next.
            if (lastPosition)
                meters += metersBetween(*lastPosition->latDeg, *lastPosition->lonDeg, *p->latDeg,
                                        *p->lonDeg);
            lastPosition = p;
        }
        TTourSample s;
        const std::int64_t t = p->utcS - firstUtc;
        if (t > kMaxSampleSeconds || meters / 10.0 > kMaxSampleDist10m) {
            // The samples so far are kept and the tour is still completed; only the returned
            // status tells that it was cut.
            damaged = true;
            break;
        }
        s.Time = int(t);
        // A stamp of 0 means undated, which the gap below tests for.
        s.Stamp = dated ? saturatingInt(p->utcS + offset + 86400) : 0;
        // Rounds the running total, not each step, so rounding errors do not add up: 1234.5 m
        // gives 123.
        s.Dist = int(std::lround(meters / 10.0));
        s.Alti = valueOf(p->altiM, -1000, 10000);
        s.Puls = valueOf(p->puls, 1, 254);
        s.Cad = valueOf(p->cad, 0, 254);
        s.Temp = valueOf(p->tempC, -60, 80);
        if (validPosition(*p)) {
            s.LatDeg = *p->latDeg;
            s.LonDeg = *p->lonDeg;
        }
        // A pause shows as a gap: a sample without values a second after the last one.
        if (p->resumes && !sl.Samples.empty() && s.Time - sl.Samples.back().Time >= 2) {
            // At least two seconds are needed for the gap to lie strictly between its neighbours:
            // after 100 s and a resume at 160 s it stands at 101 s.
            TTourSample gap;
            gap.Time = sl.Samples.back().Time + 1;
            gap.Stamp = sl.Samples.back().Stamp != 0 ? sl.Samples.back().Stamp + 1 : 0;
            gap.Dist = sl.Samples.back().Dist;
            gap.Alti = gap.Puls = gap.Cad = gap.Temp = kNoValue;
            add(gap);
        }
        add(std::move(s));
    }
    if (dated) {
        const Stamp first = sl.Samples.front().Stamp;
        tour.RecStart = stampToDateTime(first);
        tour.TourFlags |= kFlagStamps;
        const DateParts d = decodeStamp(first);
        // The start stamp drops the seconds: 14:03:27 becomes 14:03:00.
        tour.StartStamp = encodeStamp(d.day, d.month, d.year, d.hour, d.minute, 0);
    }
    CompleteSlot(tour, 0, units);

    int k = 0;
    for (const RideLap& lap : ride.laps) {
        // A lap starting with the ride, before it or after the last sample gets no mark, so starts
        // at 0, 600 and 1200 s give at most two.
        const std::int64_t t = lap.startUtcS - firstUtc;
        if (t <= 0 || t > sl.Samples.back().Time)
            continue;
        auto mark = tour.SampleAt(0, false, int(t));
        if (!mark)
            break;
        // Named laps count too: unnamed, "Hill", unnamed become Marker1, Hill, Marker3.
        ++k;
        mark->Name = lap.name.empty() ? "Marker" + std::to_string(k) : lap.name;
        mark->RecPuls = edit::RecoveryPuls(tour, int(t));
        // Keeps the marks strictly ascending in time; a lap that falls on the same sample as the
        // last mark, or before it, is left out.
        if (tour.Marks.empty() || tour.Marks.back().Time < mark->Time)
            tour.AddMark(std::move(*mark));
    }
    tour.FileVersion = 0;
    tour.Saved = true;
    return damaged ? Status::Damaged : Status::Ok;
}

RideReadResult loadRide(RideFormat format, std::span<const std::uint8_t> bytes, TTourData& tour,
                        const TimeZone& zone, const TUnits& units, const UserSettings* user,
                        std::string* deviceText) {
    ForeignRide ride;
    RideReadResult r = format == RideFormat::Fit   ? readFitRide(bytes, ride)
                       : format == RideFormat::Tcx ? readTcxRide(bytes, ride)
                                                   : readGpxRide(bytes, ride);
    // Set before the status check, so the caller gets a device text even when reading failed.
    if (deviceText)
        *deviceText = rideDeviceText(ride);
    if (r.status != Status::Ok) {
        tour = TTourData{};
        return r;
    }
    const Status s = rideToTour(ride, tour, zone, units, user);
    // Both failures arrive as Damaged; the sample count tells them apart. With samples present,
    // the caller still has the tour up to the point that was refused.
    if (s == Status::Damaged)
        return {s, tour.SampleCount(0) == 0 ? "holds no point with a time"
                                            : "a point lies more than a year after the start"};
    return {};
}

} // namespace vd::tour
