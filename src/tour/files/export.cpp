/*
 * Writes slot 0 of a tour as CSV or as TCX by appending text to one string. Both formats pass
 * sample values through the filters of export_common, so a missing reading becomes an empty CSV
 * cell or an absent TCX element. Gradient and power come from the slot's grid, at the row the
 * sample names, while the other values are fields of the sample. CSV keeps the recorded local
 * time; TCX gets UTC from ExportClock and its laps from exportLaps.
 */
#include "tour/files/export.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "common/number_format.h"
#include "common/stamp.h"
#include "common/text_codec.h"
#include "tour/device_codes.h"
#include "tour/files/export_common.h"

namespace vd::tour {

namespace {

// Local time without a zone suffix; isoUtc is the counterpart that ends in "Z".
std::string isoLocal(Stamp stamp) {
    DateParts p = decodeStamp(stamp);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

std::string cell(std::optional<int> v) { return v ? std::to_string(*v) : std::string(); }
std::string cell(std::optional<double> v, int decimals) {
    return v ? formatFixed(*v, decimals) : std::string();
}

const char* sportOf(const TTourData& t) {
    switch (exportSport(t)) {
    case ExportSport::Cycling: return "Biking";
    case ExportSport::Running: return "Running";
    default: return "Other";
    }
}

// Inserts the value as it stands, so free text such as a mark's name has to go through xmlText
// first.
std::string element(const char* name, const std::string& value) {
    return std::string("<") + name + '>' + value + "</" + name + '>';
}

} // namespace

// Each column writes its comma even when its value is missing, so the cells stay under their
// headings. Distances are stored in units of 10 m: 1234 becomes 12.34 km.
std::string TourCsv(const TTourData& tour) {
    const TTourSlot& sl = tour.slot(0);
    std::string out = "time_s,clock,dist_km,alti_m,puls_bpm,cad_rpm,temp_c,speed_kmh,grad_pct,power_w\n";
    for (const TTourSample& s : sl.Samples) {
        out += std::to_string(s.Time) + ',';
        if (s.Stamp != 0) out += isoLocal(s.Stamp);
        out += ',' + formatFixed(s.Dist / 100.0, 2);
        const auto alti = exportValue(s.Alti);
        out += ',' + cell(alti ? std::optional<int>(int(std::lround(*alti))) : std::nullopt);
        out += ',' + cell(exportPuls(s.Puls));
        out += ',' + cell(exportCad(s.Cad));
        out += ',' + cell(exportTemp(s.Temp));
        out += ',' + cell(exportValue(s.Speed), 1);
        out += ',' + cell(exportValue(sl.Grid.cell(s.Row, colGrad).asFloat()), 1);
        out += ',' + cell(exportPower(sl.Grid.cell(s.Row, colLeist).asFloat()));
        out += '\n';
    }
    return out;
}

// Goes through each lap's samples twice, because the lap's totals and maxima stand before its
// track. A tour without samples yields an activity with an Id and no laps.
std::string TourTcx(const TTourData& tour, const TimeZone& zone) {
    const TTourSlot& sl = tour.slot(0);
    const auto& samples = sl.Samples;
    const ExportClock clock(tour, zone);
    const auto watts = [&](const TTourSample& s) { return exportPower(sl.Grid.cell(s.Row, colLeist).asFloat()); };
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\""
        " xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n"
        " <Activities>\n";
    out += std::string("  <Activity Sport=\"") + sportOf(tour) + "\">\n";
    out += "   <Id>" + isoUtc(clock.utc(samples.empty() ? TTourSample{} : samples.front())) + "</Id>\n";

    const auto laps = exportLaps(tour);
    for (std::size_t l = 0; l < laps.size(); ++l) {
        const ExportLap& lap = laps[l];
        const TTourSample& a = samples[lap.first];
        // A lap closes at the first sample of the next one, so lap times and distances join
        // without gaps.
        const TTourSample& b = l + 1 == laps.size() ? samples.back() : samples[lap.end];
        const long long lapTime = static_cast<long long>(b.Time) - a.Time;
        const long long lapMeters = (static_cast<long long>(b.Dist) - a.Dist) * 10;
        int maxPuls = 0, nPuls = 0, maxWatts = 0, nWatts = 0;
        double sumPuls = 0, sumWatts = 0, maxSpeed = 0;
        // Stops before lap.end, so the sample two laps share counts in the averages and maxima of
        // the later lap alone.
        for (std::size_t i = lap.first; i < lap.end; ++i) {
            if (const auto bpm = exportPuls(samples[i].Puls)) {
                maxPuls = std::max(maxPuls, *bpm);
                sumPuls += *bpm;
                ++nPuls;
            }
            if (const auto w = watts(samples[i])) {
                maxWatts = std::max(maxWatts, *w);
                sumWatts += *w;
                ++nWatts;
            }
            if (const auto v = exportValue(samples[i].Speed)) maxSpeed = std::max(maxSpeed, *v);
        }

        // Element order as the schema's sequences fix it.
        out += "   <Lap StartTime=\"" + isoUtc(clock.utc(a)) + "\">\n";
        out += "    " + element("TotalTimeSeconds", std::to_string(lapTime)) + '\n';
        out += "    " + element("DistanceMeters", std::to_string(lapMeters)) + '\n';
        // km/h divided by 3.6 gives the metres per second TCX expects: 36 km/h becomes 10.000. It
        // stays 0 when no sample has a speed.
        out += "    " + element("MaximumSpeed", formatFixed(maxSpeed / 3.6, 3)) + '\n';
        out += "    " + element("Calories", std::to_string(lap.calories)) + '\n';
        // Without a valid heart rate both elements are left out, which also keeps the average from
        // dividing by zero.
        if (nPuls > 0) {
            out += "    <AverageHeartRateBpm><Value>" + std::to_string(int(std::lround(sumPuls / nPuls))) +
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
            out += "      " + element("Time", isoUtc(clock.utc(s))) + '\n';
            if (const auto v = exportValue(s.Alti))
                out += "      " + element("AltitudeMeters", formatFixed(*v, 1)) + '\n';
            // Distance counts from the start of the tour, not of the lap: 1234 units of 10 m give
            // 12340.
            out += "      " + element("DistanceMeters", std::to_string(static_cast<long long>(s.Dist) * 10)) + '\n';
            if (const auto v = exportPuls(s.Puls))
                out += "      <HeartRateBpm><Value>" + std::to_string(*v) + "</Value></HeartRateBpm>\n";
            if (const auto v = exportCad(s.Cad)) out += "      " + element("Cadence", std::to_string(*v)) + '\n';
            const auto speed = exportValue(s.Speed);
            const auto w = watts(s);
            // The extension is opened when at least one of its two values exists, so no empty TPX
            // element is written.
            if (speed || w) {
                out += "      <Extensions><ns3:TPX>";
                if (speed) out += element("ns3:Speed", formatFixed(*speed / 3.6, 3));
                if (w) out += element("ns3:Watts", std::to_string(*w));
                out += "</ns3:TPX></Extensions>\n";
            }
            out += "     </Trackpoint>\n";
        }
        out += "    </Track>\n";
        if (lap.mark) out += "    " + element("Notes", xmlText(lap.mark->Name)) + '\n';
        // Either condition alone opens the block, so each figure inside is tested again. The
        // average speed covers the whole lap time, stops included: 5000 m in 600 s give 8.333 m/s.
        if (nWatts > 0 || lapTime > 0) {
            out += "    <Extensions><ns3:LX>";
            if (lapTime > 0) out += element("ns3:AvgSpeed", formatFixed(lapMeters / double(lapTime), 3));
            if (nWatts > 0) {
                out += element("ns3:AvgWatts", std::to_string(int(std::lround(sumWatts / nWatts))));
                out += element("ns3:MaxWatts", std::to_string(maxWatts));
            }
            out += "</ns3:LX></Extensions>\n";
        }
        out += "   </Lap>\n";
    }
    out += "  </Activity>\n </Activities>\n</TrainingCenterDatabase>\n";
    return out;
}

} // namespace vd::tour
