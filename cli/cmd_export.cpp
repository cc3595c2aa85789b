// velodat-cli export IN --format csv|tcx|fit [-o OUT] [--tz ZONE]: a tour for other training
// software.
#include <iostream>

#include "commands.h"
#include "common/file_io.h"
#include "common/time_zone.h"
#include "platform/ini.h"
#include "raw_input.h"
#include "tour/files/export.h"
#include "tour_input.h"

namespace vd::cli {

int cmdExport(const Options& o) {
    auto files = positional(o);
    const std::string format = optionValue(o, "--format");
    if (files.size() != 1 || (format != "csv" && format != "tcx" && format != "fit"))
        return usage(o);

    platform::IniFile ini;
    if (int rc = loadIni(o, ini)) return rc;
    std::optional<TimeZone> zone;
    if (int rc = chosenZone(o, ini, zone)) return rc;

    tour::TTourData t;
    tour::TUnits units;
    if (int rc = loadTour(o, files[0], t, units)) return rc;
    const std::string text = format == "csv"   ? tour::TourCsv(t)
                             : format == "tcx" ? tour::TourTcx(t, *zone)
                                               : tour::TourFit(t, *zone);
    const std::string out = optionValue(o, "-o");
    if (out.empty()) {
        std::cout << text;
        return 0;
    }
    const FileStatus written = writeFile(out, text);
    return written.ok() ? 0 : failFile(written);
}

} // namespace vd::cli
