#include "vx/core/conversion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vd::vx {
namespace {

constexpr int kSecondsPerDay = 86400;
// A speed or cadence above these limits that jumps by more than kSpikeJump from the previous
// value is a radio or sensor spike: the previous value stands in for it.
constexpr int kSpeedSpikeLimit = 1700; // 0.1 km/h
constexpr int kCadenceSpikeLimit = 245;
constexpr int kSpikeJump = 100;
// Records that end this close to the stated duration get a closing row at the duration.
constexpr int kClosingWindowS = 60;

std::string hms(int seconds) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return buf;
}

void setDuration(VxTour& tour) {
    const VxHeader& h = tour.header;
    int s1 = h.startSecondOfDay, s2 = h.endSecondOfDay;
    if (h.endDate == h.startDate) {
        tour.durationS = std::abs(s2 - s1);
        tour.durationText = hms(tour.durationS);
        return;
    }
    // The ride crossed midnight; a ride of a day or more keeps its seconds but shows the most a
    // clock can show.
    tour.durationS = s2 - s1 + kSecondsPerDay;
    tour.durationText = tour.durationS < kSecondsPerDay ? hms(tour.durationS) : "23:59:59";
}

long long round100(double v) { return std::llround(v * 100); }

} // namespace

VxTour convertRecording(const VxRecording& rec) {
    VxTour tour;
    tour.header = rec.header;
    tour.startAltiM = feetToMetres(rec.header.startAltiFt);
    setDuration(tour);
    const int start = rec.header.startSecondOfDay;

    int t = 0;
    double distKm = 0;
    int prevSpeed = 0, prevCadence = 0;
    VxDataLine last;
    last.altiM = tour.startAltiM;
    for (const VxRecord& r : rec.records) {
        if (t > tour.durationS) break;
        int s = r.speedRaw;
        if (s > kSpeedSpikeLimit && std::abs(prevSpeed - s) > kSpikeJump) s = prevSpeed;
        prevSpeed = s;
        double speedKmh = s * 0.1;
        distKm += speedKmh * 20 / 3600;
        int c = r.cadence;
        if (c > kCadenceSpikeLimit && std::abs(prevCadence - c) > kSpikeJump) c = prevCadence;
        prevCadence = c;

        last.altiM += feetToMetres(r.altiChangeFt);
        last.heartRate = r.heartRate;
        last.marker = r.marker;
        last.cadence = c;
        last.temperature = r.temperature;
        if (tour.lines.empty()) {
            VxDataLine first = last;
            first.elapsed = 0;
            first.secondOfDay = start;
            first.dist100 = 0;
            first.speed100 = 0;
            tour.lines.push_back(first);
            t = kRecordSeconds;
        }
        last.elapsed = t;
        last.secondOfDay = start + t;
        last.dist100 = round100(distKm);
        last.speed100 = round100(speedKmh);
        tour.lines.push_back(last);
        t += kRecordSeconds;
    }

    if (tour.lines.empty()) {
        // No record at all: one row with the start values, so that the file still holds the
        // one sample its count announces.
        last.secondOfDay = start;
        tour.lines.push_back(last);
    } else if (t < tour.durationS + kRecordSeconds &&
               tour.durationS + kRecordSeconds - t < kClosingWindowS) {
        // The closing row repeats the last values; it carries no marker of its own, as the
        // rider set the marker on the record it repeats.
        last.elapsed = tour.durationS;
        last.secondOfDay = start + tour.durationS;
        last.marker = false;
        tour.lines.push_back(last);
    }
    tour.totalDist100 = round100(distKm);
    return tour;
}

} // namespace vd::vx
