#include "tour/files/export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/number_format.h"
#include "common/stamp.h"
#include "tour/device_codes.h"
#include "tour/files/export_common.h"

namespace vd::tour {

namespace {

std::string isoTime(Stamp stamp) {
    DateParts p = decodeStamp(stamp);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

std::string number(float v, int decimals) {
    return hasValue(v) && std::isfinite(v) ? formatFixed(v, decimals) : std::string();
}

std::string xmlEscape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

const char* sportOf(const TTourData& t) {
    switch (exportSport(t)) {
    case ExportSport::Cycling: return "Biking";
    case ExportSport::Running: return "Running";
    default: return "Other";
    }
}

} // namespace

std::string TourCsv(const TTourData& tour) {
    const TTourSlot& sl = tour.slot(0);
    std::string out = "time_s,clock,dist_km,alti_m,puls_bpm,cad_rpm,temp_c,speed_kmh,grad_pct,power_w\n";
    for (const TTourSample& s : sl.Samples) {
        out += std::to_string(s.Time) + ',';
        if (s.Stamp != 0) out += isoTime(s.Stamp);
        out += ',' + formatFixed(s.Dist / 100.0, 2);
        out += ',' + number(s.Alti, 0);
        out += ',' + number(s.Puls, 0);
        out += ',' + number(s.Cad == kCadMissing ? kNoValue : s.Cad, 0);
        out += ',' + number(s.Temp, 0);
        out += ',' + number(s.Speed, 1);
        out += ',' + number(sl.Grid.cell(s.Row, colGrad).asFloat(), 1);
        out += ',' + number(sl.Grid.cell(s.Row, colLeist).asFloat(), 0);
        out += '\n';
    }
    return out;
}

std::string TourTcx(const TTourData& tour) {
    const auto& samples = tour.slot(0).Samples;
    const ExportClock clock(tour);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n"
        " <Activities>\n";
    out += std::string("  <Activity Sport=\"") + sportOf(tour) + "\">\n";
    out += "   <Id>" + isoTime(samples.empty() ? clock.at(TTourSample{}) : clock.at(samples.front())) +
           "</Id>\n";

    const auto laps = exportLaps(tour);
    for (std::size_t l = 0; l < laps.size(); ++l) {
        const ExportLap& lap = laps[l];
        const TTourSample& a = samples[lap.first];
        const TTourSample& b = l + 1 == laps.size() ? samples.back() : samples[lap.end];
        const long long lapTime = static_cast<long long>(b.Time) - a.Time;
        int maxPuls = 0, n = 0;
        double sumPuls = 0;
        for (std::size_t i = lap.first; i < lap.end; ++i) {
            const auto bpm = exportPuls(samples[i].Puls);
            if (!bpm) continue;
            maxPuls = std::max(maxPuls, *bpm);
            sumPuls += *bpm;
            ++n;
        }

        out += "   <Lap StartTime=\"" + isoTime(clock.at(a)) + "\">\n";
        out += "    <TotalTimeSeconds>" + std::to_string(lapTime) + "</TotalTimeSeconds>\n";
        out += "    <DistanceMeters>" + std::to_string((static_cast<long long>(b.Dist) - a.Dist) * 10) +
               "</DistanceMeters>\n";
        out += "    <Calories>" + std::to_string(lap.calories) + "</Calories>\n";
        if (n > 0) {
            out += "    <AverageHeartRateBpm><Value>" + std::to_string(int(sumPuls / n + 0.5)) +
                   "</Value></AverageHeartRateBpm>\n";
            out += "    <MaximumHeartRateBpm><Value>" + std::to_string(maxPuls) +
                   "</Value></MaximumHeartRateBpm>\n";
        }
        out += "    <Intensity>Active</Intensity>\n";
        out += "    <TriggerMethod>Manual</TriggerMethod>\n";
        out += "    <Track>\n";
        for (std::size_t i = lap.first; i < lap.end; ++i) {
            const TTourSample& s = samples[i];
            out += "     <Trackpoint>\n";
            out += "      <Time>" + isoTime(clock.at(s)) + "</Time>\n";
            if (hasValue(s.Alti)) out += "      <AltitudeMeters>" + number(s.Alti, 1) + "</AltitudeMeters>\n";
            out += "      <DistanceMeters>" + std::to_string(static_cast<long long>(s.Dist) * 10) + "</DistanceMeters>\n";
            if (const auto v = exportPuls(s.Puls))
                out += "      <HeartRateBpm><Value>" + std::to_string(*v) + "</Value></HeartRateBpm>\n";
            if (const auto v = exportCad(s.Cad)) out += "      <Cadence>" + std::to_string(*v) + "</Cadence>\n";
            out += "     </Trackpoint>\n";
        }
        out += "    </Track>\n";
        if (lap.mark) out += "    <Notes>" + xmlEscape(lap.mark->Name) + "</Notes>\n";
        out += "   </Lap>\n";
    }
    out += "  </Activity>\n </Activities>\n</TrainingCenterDatabase>\n";
    return out;
}

} // namespace vd::tour
