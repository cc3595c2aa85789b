// velodat-cli tour FILE: one tour as a tour window loads it, after its derived values.
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "json.h"
#include "common/time_zone.h"
#include "platform/ini.h"
#include "raw_input.h"
#include "shell/core/settings.h"
#include "tour/device_codes.h"
#include "tour/files/export_common.h"
#include "tour/tour_data.h"
#include "tour_input.h"

namespace vd::cli {

namespace {

using namespace vd::tour;

// Gives a start such as "2024-05-03 08:07:09", with no zone named in it. Zero means no start and
// yields an empty string before anything is decoded, so RecStartText is "" in the JSON then.
// printSummary tests for zero itself and prints "-" instead.
std::string recStartText(DateTime dt) {
    if (dt == 0) return {};
    DateParts p = decodeDateTime(dt);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

// The start of the tour in UTC, through the zone of the settings' "TIMEZONE", else the
// computer's; null for an undated tour or a zone the database does not know.
Json startUtc(const std::string& zoneName, const TTourData& t) {
    const auto zone = TimeZone::chosen(zoneName);
    if (!zone)
        return Json();
    // The clock needs both the tour and the zone. It is asked dated() before utc(), so a tour
    // without a date leaves here as JSON null rather than as a made-up time.
    const ExportClock tourClock(t, *zone);
    if (!tourClock.dated())
        return Json();
    const auto& samples = t.slot(0).Samples;
    // A tour without samples still gets a start: a default TTourSample stands in, because front()
    // on an empty vector is undefined.
    return isoUtc(tourClock.utc(samples.empty() ? TTourSample{} : samples.front()));
}

// Appends its keys to an object the caller has already opened and leaves that object open, so the
// caller can add more keys and must close it. tourJson uses it for the marks; its samples loop
// writes its own keys in another order.
void sampleFields(JsonWriter& j, const TTourSample& s) {
    j.key("Time").value(s.Time).key("Dist").value(s.Dist).key("Stamp").value(s.Stamp);
    j.key("Alti").value(s.Alti).key("Puls").value(s.Puls);
}

// Builds the whole document in one writer, with the keys in the order of the calls. Totals,
// statistics, zone values, samples and grid cells come from slot 0, the rest from the tour itself.
// Distances and altitudes go out as the tour holds them, not through TUnits as in printSummary, so
// the numbers do not change with the user's units.
std::string tourJson(const TTourData& t, const std::string& zoneName) {
    const TTourSlot& sl = t.slot(0);
    JsonWriter j;
    j.beginObject();
    j.key("ok").value(true);
    j.key("FileVersion").value(t.FileVersion);
    j.key("TourNumber").value(t.TourNumber);
    j.key("DeviceType").value(int(t.DeviceType));
    j.key("DeviceVariant").value(t.DeviceVariant);
    j.key("RecMode").value(t.RecMode);
    j.key("ModeText").value(ModeText(t.DeviceType, t.DeviceVariant, t.RecMode));
    // The flags pass through a signed 32-bit value first, so a word with its top bit set appears
    // as a negative number: 0xFFFFFFFF is written as -1, not 4294967295.
    j.key("TourFlags").value(static_cast<long long>(static_cast<std::int32_t>(t.TourFlags)));
    j.key("StartStamp").value(t.StartStamp);
    j.key("RecStart").value(t.RecStart);
    j.key("RecStartText").value(recStartText(t.RecStart));
    j.key("StartUtc").value(startUtc(zoneName, t));
    j.key("Title").value(t.Texts.Title);
    j.key("StartPlace").value(t.Texts.StartPlace);
    j.key("Destination").value(t.Texts.Destination);
    j.key("Note").beginArray();
    for (const auto& line : t.Texts.Note) j.value(line);
    j.endArray();
    const TRider& r = t.Texts.Rider;
    j.key("Rider").beginObject();
    j.key("Name").value(r.Name).key("FirstName").value(r.FirstName).key("Birthday").value(r.Birthday);
    j.key("Club").value(r.Club).key("Material").value(r.Material);
    j.endObject();
    j.key("BodyWeight").value(t.BodyWeight).key("MatWeight").value(t.MatWeight);
    j.key("PulsOtg").value(t.PulsOtg).key("PulsUtg").value(t.PulsUtg);
    j.key("StartDist").value(t.StartDist).key("StartRunTime").value(t.StartRunTime);
    j.key("StartUpAlti").value(t.StartUpAlti).key("StartDownAlti").value(t.StartDownAlti);
    j.key("FirstAlti").value(t.FirstAlti).key("FirstTemp").value(t.FirstTemp);

    j.key("TotalTime").value(sl.TotalTime).key("RunTime").value(sl.RunTime);
    j.key("TotalDist").value(sl.TotalDist).key("Calories").value(sl.Calories);
    j.key("UpAlti").value(sl.UpAlti).key("DownAlti").value(sl.DownAlti);
    j.key("CountSteigen").value(sl.CountSteigen).key("CountSinken").value(sl.CountSinken);

    j.key("Stats").beginObject();
    // The channel number indexes both sl.Stats and channelInfo(), which is what puts each
    // statistic under the id of its own channel.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const TValueStat& s = sl.Stats[ch];
        j.key(channelInfo(ch).id).beginObject();
        j.key("akt").value(s.akt).key("start").value(s.start).key("min").value(s.min);
        j.key("max").value(s.max).key("sum").value(s.sum).key("n").value(s.n);
        j.endObject();
    }
    j.endObject();
    j.key("Zone").beginObject();
    j.key("ZoneIn").value(sl.Zone.In).key("ZoneAbove").value(sl.Zone.Above);
    j.key("ZoneBelow").value(sl.Zone.Below);
    j.endObject();

    j.key("Samples").beginArray();
    for (const TTourSample& s : sl.Samples) {
        j.beginObject();
        j.key("Row").value(s.Row).key("Stamp").value(s.Stamp).key("Time").value(s.Time);
        j.key("Dist").value(s.Dist).key("Alti").value(s.Alti).key("Puls").value(s.Puls);
        j.key("Temp").value(s.Temp).key("Cad").value(s.Cad).key("Speed").value(s.Speed);
        j.key("SkiSpeed").value(s.SkiSpeed);
        // Grad and Leist are not fields read from the sample: they are looked up in the slot's
        // grid by the sample's own Row, not by its position in this loop. Row therefore has to
        // match the grid's row numbering.
        j.key("Grad").value(sl.Grid.cell(s.Row, colGrad).asFloat());
        j.key("Leist").value(sl.Grid.cell(s.Row, colLeist).asFloat());
        j.endObject();
    }
    j.endArray();
    j.key("Marks").beginArray();
    for (const TTourSample& m : t.Marks) {
        j.beginObject();
        sampleFields(j, m);
        j.key("RecPuls").value(m.RecPuls).key("Temp").value(m.Temp).key("Cad").value(m.Cad);
        j.key("Name").value(m.Name);
        j.endObject();
    }
    j.endArray();
    j.endObject();
    return j.str();
}

// The text form for a reader at the terminal. Distance and climb are formatted by units together
// with their unit names, so number and unit stay in step.
void printSummary(const std::string& file, const TTourData& t, const TUnits& units) {
    const TTourSlot& sl = t.slot(0);
    std::cout << "file: " << shownFile(file) << "\n"
              << "version: " << t.FileVersion << "\n"
              << "device: " << int(t.DeviceType) << " variant " << t.DeviceVariant << ", mode "
              << ModeText(t.DeviceType, t.DeviceVariant, t.RecMode) << "\n"
              << "start: " << (t.RecStart == 0 ? std::string("-") : recStartText(t.RecStart)) << "\n"
              << "title: " << t.Texts.Title << "\n"
              << "samples: " << sl.Samples.size() << ", marks: " << t.Marks.size() << "\n"
              << "distance: " << units.DistText(sl.TotalDist).text << " " << units.DistUnitText()
              << "\n"
              << "time: " << DurationText(sl.TotalTime, kDurTourWindow) << ", riding "
              << DurationText(sl.RunTime, kDurTourWindow) << "\n"
              << "climb: " << units.AltiText(sl.UpAlti).text << " " << units.AltiUnitText()
              << " up, " << units.AltiText(sl.DownAlti).text << " " << units.AltiUnitText()
              << " down\n";
}

} // namespace

// Exactly one operand is accepted. A nonzero result from loadTour or loadIni ends the command and
// becomes its exit status, before anything is printed here.
int cmdTour(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1) return operandError(o, 1, "FILE");
    TTourData t;
    TUnits units;
    if (int rc = loadTour(o, files[0], t, units)) return rc;
    if (o.json) {
        // Only the JSON form needs the settings, for the time zone behind StartUtc; the summary
        // shows no UTC time. readSettings also wants a TUnits to work on, which is dropped here
        // because the JSON does not convert units.
        platform::IniFile ini;
        if (int rc = loadIni(o, ini)) return rc;
        TUnits ignored;
        std::cout << tourJson(t, shell::readSettings(ini, ignored).TimeZone) << "\n";
    } else {
        printSummary(files[0], t, units);
    }
    return 0;
}

} // namespace vd::cli
