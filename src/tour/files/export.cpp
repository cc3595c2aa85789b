#include "tour/files/export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/number_format.h"
#include "common/stamp.h"
#include "tour/device_codes.h"
#include "tour/derived/saturate.h"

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

// Heart rate as TCX takes it: a whole number from 1 to 255.
bool tcxPuls(float v, int& bpm) {
    if (!hasValue(v) || !(v >= 1) || v >= 256) return false;
    bpm = int(v);
    return true;
}

// Cadence as TCX takes it: 0 to 254; 255 marks a missing value in tour files.
bool tcxCad(float v, int& rpm) {
    if (!hasValue(v) || !(v >= 0) || v >= 255) return false;
    rpm = int(v);
    return true;
}

const char* sportOf(const TTourData& t) {
    std::string mode = ModeText(t.DeviceType, t.DeviceVariant, t.RecMode);
    if (mode.find("Bike") != std::string::npos) return "Biking";
    if (mode == "Joggen") return "Running";
    return "Other";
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
    // Samples without a stamp count from the recording start, or from 1 January 1970.
    Stamp base = 86400;
    if (tour.RecStart != 0) {
        DateParts p = decodeDateTime(tour.RecStart);
        base = encodeStamp(p.day, p.month, p.year, p.hour, p.minute, p.second);
    }
    auto clock = [&](const TTourSample& s) {
        return s.Stamp != 0 ? s.Stamp : saturatingInt(static_cast<long long>(base) + s.Time);
    };

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n"
        " <Activities>\n";
    out += std::string("  <Activity Sport=\"") + sportOf(tour) + "\">\n";
    out += "   <Id>" + isoTime(samples.empty() ? base : clock(samples.front())) + "</Id>\n";

    // Laps start at the first sample and at every mark inside the tour.
    struct LapStart {
        std::size_t sample;
        const TTourSample* mark; // the mark that opens the lap; none for the first
    };
    std::vector<LapStart> starts{{0, nullptr}};
    for (const TTourSample& m : tour.Marks) {
        auto it = std::lower_bound(samples.begin(), samples.end(), m.Time,
                                   [](const TTourSample& s, int t) { return s.Time < t; });
        std::size_t i = std::size_t(it - samples.begin());
        if (i > starts.back().sample && i < samples.size()) starts.push_back({i, &m});
    }
    const long long totalTime =
        samples.empty() ? 0 : static_cast<long long>(samples.back().Time) - samples.front().Time;
    const int calories = std::max(tour.slot(0).Calories, 0);
    int caloriesLeft = calories;

    for (std::size_t l = 0; l < starts.size() && !samples.empty(); ++l) {
        const std::size_t first = starts[l].sample;
        const bool lastLap = l + 1 == starts.size();
        const std::size_t end = lastLap ? samples.size() : starts[l + 1].sample;
        const TTourSample& a = samples[first];
        const TTourSample& b = lastLap ? samples.back() : samples[end];
        const long long lapTime = static_cast<long long>(b.Time) - a.Time;
        int lapCalories = lastLap || totalTime <= 0 ? caloriesLeft : int(calories * lapTime / totalTime);
        lapCalories = std::clamp(lapCalories, 0, std::min(caloriesLeft, 65535));
        caloriesLeft -= lapCalories;
        int maxPuls = 0, n = 0, bpm = 0;
        double sumPuls = 0;
        for (std::size_t i = first; i < end; ++i) {
            if (!tcxPuls(samples[i].Puls, bpm)) continue;
            maxPuls = std::max(maxPuls, bpm);
            sumPuls += bpm;
            ++n;
        }

        out += "   <Lap StartTime=\"" + isoTime(clock(a)) + "\">\n";
        out += "    <TotalTimeSeconds>" + std::to_string(lapTime) + "</TotalTimeSeconds>\n";
        out += "    <DistanceMeters>" + std::to_string((static_cast<long long>(b.Dist) - a.Dist) * 10) +
               "</DistanceMeters>\n";
        out += "    <Calories>" + std::to_string(lapCalories) + "</Calories>\n";
        if (n > 0) {
            out += "    <AverageHeartRateBpm><Value>" + std::to_string(int(sumPuls / n + 0.5)) +
                   "</Value></AverageHeartRateBpm>\n";
            out += "    <MaximumHeartRateBpm><Value>" + std::to_string(maxPuls) +
                   "</Value></MaximumHeartRateBpm>\n";
        }
        out += "    <Intensity>Active</Intensity>\n";
        out += "    <TriggerMethod>Manual</TriggerMethod>\n";
        out += "    <Track>\n";
        for (std::size_t i = first; i < end; ++i) {
            const TTourSample& s = samples[i];
            out += "     <Trackpoint>\n";
            out += "      <Time>" + isoTime(clock(s)) + "</Time>\n";
            if (hasValue(s.Alti)) out += "      <AltitudeMeters>" + number(s.Alti, 1) + "</AltitudeMeters>\n";
            out += "      <DistanceMeters>" + std::to_string(static_cast<long long>(s.Dist) * 10) + "</DistanceMeters>\n";
            if (int v; tcxPuls(s.Puls, v))
                out += "      <HeartRateBpm><Value>" + std::to_string(v) + "</Value></HeartRateBpm>\n";
            if (int v; tcxCad(s.Cad, v)) out += "      <Cadence>" + std::to_string(v) + "</Cadence>\n";
            out += "     </Trackpoint>\n";
        }
        out += "    </Track>\n";
        if (starts[l].mark) out += "    <Notes>" + xmlEscape(starts[l].mark->Name) + "</Notes>\n";
        out += "   </Lap>\n";
    }
    out += "  </Activity>\n </Activities>\n</TrainingCenterDatabase>\n";
    return out;
}

} // namespace vd::tour
