/*
 * Turns one converted tour into tab-separated text, either as a whole text file or as one row of
 * an archive's tour list. Both builders pass their fields through joinTabs, which adds the line
 * end itself. The result is only returned as a string; writing it to disk is left to the caller.
 */
#include "vx/core/text_file.h"

#include <initializer_list>

namespace vd::vx {
namespace {

constexpr const char* kEol = "\r\n";

std::string joinTabs(std::initializer_list<std::string> fields) {
    std::string line;
    for (const auto& f : fields) {
        // Compares addresses, not values, so only the first field goes without a tab and an empty
        // field still keeps its column: "a", "", "b" become a, two tabs, b.
        if (&f != fields.begin()) line += '\t';
        line += f;
    }
    return line + kEol;
}

using std::to_string;

} // namespace

std::string textFileContent(const VxTour& tour) {
    const VxHeader& h = tour.header;
    std::string out = std::string("VXFile") + kEol + "4" + kEol;
    out += joinTabs({"4", to_string(tour.startAltiM), h.startDate, h.startTime, to_string(h.mode),
                     h.endDate, h.endTime, to_string(h.odometer100), tour.durationText,
                     to_string(h.blockCount)});
    out += to_string(tour.totalDist100) + kEol;
    out += to_string(tour.lines.size() - 1) + kEol;
    for (const VxDataLine& l : tour.lines) {
        out += joinTabs({to_string(l.elapsed), to_string(l.secondOfDay), to_string(l.dist100),
                         to_string(l.speed100), to_string(l.heartRate), to_string(l.altiM),
                         l.marker ? "1" : "0", to_string(l.cadence), to_string(l.temperature)});
    }
    return out;
}

std::string tourListLine(const std::string& fileName, const VxTour& tour) {
    const VxHeader& h = tour.header;
    return joinTabs({fileName, h.startDate, h.startTime, tour.durationText,
                     to_string(tour.totalDist100), to_string(tour.startAltiM), to_string(h.mode)});
}

} // namespace vd::vx
