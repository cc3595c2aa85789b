#include "tour/eval/info_values.h"

#include <cmath>

#include "common/number_format.h"
#include "tour/channels.h"
#include "tour/device_codes.h"

namespace vd::tour {

namespace {

// Average speed in km/h of a distance in km over seconds; 0 below one second.
double averageKmh(double km, double seconds) {
    return seconds < 1 ? 0 : km / seconds * 3600;
}

CounterRow counterRow(double dist10m, long long seconds, double kmh, double up, double down,
                      const TUnits& u) {
    CounterRow r;
    r.dist = u.DistText(dist10m).text;
    r.runTime = DurationText(seconds, kDurTourWindow);
    r.avgSpeed = u.SpeedText(kmh, 1).text;
    r.upAlti = u.AltiText(up).text;
    r.downAlti = u.AltiText(down).text;
    return r;
}

} // namespace

InfoTexts InfoPageTexts(const TTourData& tour, const TUnits& u) {
    InfoTexts t;
    if (tour.TourNumber != -1)
        t.number = std::to_string(tour.TourNumber);
    t.date = u.DateText(tour.RecStart);
    t.time = u.TimeText(tour.RecStart);
    t.mode = ModeText(tour.DeviceType, tour.DeviceVariant, tour.RecMode);
    const TTourSlot& s = tour.Slots[0];
    t.runTime = DurationText(s.RunTime, kDurTourWindow);
    t.calories = std::to_string(s.Calories);
    t.dist = u.DistText(s.TotalDist).text;
    return t;
}

InfoFigures InfoPageFigures(const TTourData& tour) {
    const TTourSlot& s = tour.Slots[0];
    InfoFigures f;
    f.totalTimeS = s.TotalTime;
    f.runTimeS = s.RunTime;
    f.dist10m = s.TotalDist;
    f.avgKmh = averageKmh(s.TotalDist / 100.0, s.RunTime);
    const TValueStat& speed = s.Stats[chSpeed];
    f.maxKmh = speed.n > 0 ? speed.max : 0;
    f.upAltiM = s.UpAlti;
    // Only valid heart rates enter the statistic, so a tour without a belt has none.
    const TValueStat& puls = s.Stats[chPuls];
    if (puls.n > 0) {
        f.avgPuls = int(std::lround(puls.sum / float(puls.n)));
        f.maxPuls = int(std::lround(puls.max));
    }
    f.calories = s.Calories;
    return f;
}

bool HasDeviceCounters(const TTourData& tour) {
    return tour.DeviceType == kFamilyTav4 && (tour.DeviceVariant == 0 || tour.DeviceVariant == 2);
}

CounterRow StartCounterRow(const TTourData& tour, const TUnits& u) {
    // StartDist is in km; the distance texts take units of 10 m.
    return counterRow(double(tour.StartDist) * 100, tour.StartRunTime,
                      averageKmh(tour.StartDist, tour.StartRunTime), tour.StartUpAlti,
                      tour.StartDownAlti, u);
}

CounterRow EndCounterRow(const TTourData& tour, const TUnits& u) {
    const TTourSlot& s = tour.Slots[0];
    const long long seconds = static_cast<long long>(tour.StartRunTime) + s.RunTime;
    // The average takes the tour's distance in whole km, as the device's own counter does.
    const double km = double(s.TotalDist / 100) + tour.StartDist;
    return counterRow(double(tour.StartDist) * 100 + s.TotalDist, seconds,
                      averageKmh(km, double(seconds)), double(tour.StartUpAlti) + s.UpAlti,
                      double(tour.StartDownAlti) + s.DownAlti, u);
}

} // namespace vd::tour
