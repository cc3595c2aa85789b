// velodat-cli tours FILE: what the device memory window shows for a raw-data file: the device
// kind, its lifetime totals and the tour list.
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "device/core/totals.h"
#include "device/core/tour_scan.h"
#include "json.h"
#include "raw_input.h"
#include "tours_output.h"

namespace vd::cli {

namespace {

// The date problems of a scan, in the tool's own language.
std::string dateIssueLine(const device::DateIssue& issue) {
    // The switch has no default, so a compiler can warn when a new kind is added without a text.
    // The plain "error" after it answers only for a value outside the listed kinds.
    switch (issue.kind) {
    case device::DateIssue::SetDeviceDate:
        return "date error: set the date of the TAV4";
    case device::DateIssue::DateConversion:
        return "error: the date cannot be converted (y=" + std::to_string(issue.year) +
               ",m=" + std::to_string(issue.month) + ",d=" + std::to_string(issue.day) + ")";
    case device::DateIssue::TimeConversion:
        return "error: the time '" + issue.timeText + "' cannot be converted";
    }
    return "error";
}


// Zero stands for no date and gives an empty string. In writeText the column is padded to ten
// characters, so the fields after an empty date stay aligned.
std::string dateText(DateTime d) {
    if (d == 0)
        return {};
    DateParts p = decodeDateTime(d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
    return text;
}

// Serves for a time of day and for durations alike, so hours are not wrapped at 24: 90061 seconds
// give 25 hours, 1501 % 60 = 1 minute and 1 second, "25:01:01".
std::string clockText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

void writeColumn(JsonWriter& j, const char* name, const device::DeviceTotals::Column& c) {
    j.key(name).beginArray();
    for (const std::string& s : c)
        j.value(s);
    j.endArray();
}

// Writes one complete object into a writer that may already be in the middle of a larger document.
// It opens and closes only its own object and arrays, and leaves printing to the caller.
void writeJson(JsonWriter& j, const device::MemoryImage& image, const device::DeviceTotals& totals,
               const std::vector<device::TourEntry>& tours, bool standalone) {
    j.beginObject();
    // Standing alone, the document says it is whole; inside download's it is a member.
    if (standalone)
        j.key("ok").value(true);
    j.key("Kind").value(image.kind.kind).key("Variant").value(image.kind.variant);
    j.key("Name").value(device::kindName(image.kind.kind));
    j.key("Version").value(device::versionText(image.kind));
    const device::DeviceDate& h = image.headerDate;
    char header[16];
    // The header date is printed from its raw fields, without the test for zero that dateText
    // makes, so a date of zeros would read "0000-00-00".
    std::snprintf(header, sizeof header, "%04d-%02d-%02d", h.year, h.month, h.day);
    j.key("HeaderDate").value(header);
    j.key("Totals").beginObject();
    writeColumn(j, "Gesamt", totals.gesamt);
    // Without a bike panel the Bike1 and Bike2 keys are left out altogether rather than written as
    // empty arrays, so a reader must not expect them.
    if (totals.bikePanel) {
        writeColumn(j, "Bike1", totals.bike1);
        writeColumn(j, "Bike2", totals.bike2);
    }
    j.endObject();
    j.key("Tours").beginArray();
    for (const device::TourEntry& e : tours) {
        j.beginObject();
        j.key("Number").value(e.number).key("FirstWord").value(static_cast<long long>(e.firstWord));
        // Date and Start are made into text, while RecTime and RunTime below stay plain seconds
        // for a program to compute with.
        j.key("Date").value(dateText(e.date)).key("Start").value(clockText(e.startSeconds));
        j.key("RecTime").value(e.recTimeS).key("Dist").value(e.dist10m);
        j.key("RunTime").value(e.runTimeS).key("Mode").value(e.mode);
        j.key("Climb").value(e.climbM).key("Descent").value(e.descentM);
        j.key("StartRunTime").value(e.startRunTimeS).key("StartDist").value(e.startDistKm);
        j.key("StartClimb").value(e.startClimbM).key("StartDescent").value(e.startDescentM);
        j.endObject();
    }
    j.endArray().endObject();
}

void writeText(const device::MemoryImage& image, const device::DeviceTotals& totals,
               const std::vector<device::TourEntry>& tours) {
    std::cout << device::kindName(image.kind.kind) << ": " << device::versionText(image.kind)
              << "\n";
    const char* rows[] = {"Kilometerstand [km]", "Fahrzeit", "Höhenmeter bergauf [m]",
                          "Höhenmeter bergab [m]"};
    // The row labels and the three columns are matched by index alone, so the four entries must
    // keep the same order in each of them.
    for (int i = 0; i < 4; ++i) {
        std::cout << rows[i] << ": " << totals.gesamt[i];
        if (totals.bikePanel)
            std::cout << " (Bike1 " << totals.bike1[i] << ", Bike2 " << totals.bike2[i] << ")";
        std::cout << "\n";
    }
    for (const device::TourEntry& e : tours) {
        char line[160];
        // snprintf cuts the line to the buffer, so a long mode text loses its end instead of
        // overrunning. The distance is printed as the stored integer.
        std::snprintf(line, sizeof line, "%3d  %-10s %s  %s  %8d  %s  %s", e.number,
                      dateText(e.date).c_str(), clockText(e.startSeconds).c_str(),
                      clockText(e.recTimeS).c_str(), e.dist10m, clockText(e.runTimeS).c_str(),
                      e.mode.c_str());
        std::cout << line << "\n";
    }
}

} // namespace

int showTours(const Options& o, const std::string& file, JsonWriter* into) {
    device::MemoryImage image;
    tour::TUnits units;
    if (int rc = loadImage(o, file, image, units))
        return rc;
    // The problems go to standard error while the scan runs, so they appear ahead of the list and
    // never end up inside the JSON on standard output.
    auto tours = device::scanTours(
        image.bytes, image.kind, image.headerDate, [&](const device::DateIssue& issue) {
            std::cerr << "velodat-cli: " << shownName(file) << ": " << dateIssueLine(issue)
                      << "\n";
        });
    // The totals get a default TUnits, not the one handed to loadImage, so they do not follow it.
    const device::DeviceTotals totals =
        device::deviceTotals(image.bytes, image.kind, tour::TUnits{});
    if (into) {
        writeJson(*into, image, totals, tours, false);
    } else if (o.json) {
        JsonWriter j;
        writeJson(j, image, totals, tours, true);
        std::cout << j.str() << "\n";
    } else {
        writeText(image, totals, tours);
    }
    return 0;
}

int cmdTours(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1)
        return operandError(o, 1, "FILE");
    return showTours(o, files[0], nullptr);
}

} // namespace vd::cli
