// velodat-cli export IN --format csv|tcx|fit [-o OUT] [--tz ZONE]: a tour for other training
// software.
#include <iostream>

#include "commands.h"
#include "common/file_io.h"
#include "common/time_zone.h"
#include "platform/ini.h"
#include "raw_input.h"
#include "shell/core/settings.h"
#include "tour/files/export.h"
#include "tour_input.h"

namespace vd::cli {

int cmdExport(const Options& o) {
    auto files = positional(o);
    const std::string format = optionValue(o, "--format");
    if (files.size() != 1 || (format != "csv" && format != "tcx" && format != "fit"))
        return usage(o);

    // The zone: --tz, else "TIMEZONE" of the settings, else the computer's.
    std::string zoneName = optionValue(o, "--tz");
    const bool fromOption = !zoneName.empty();
    if (!fromOption) {
        platform::IniFile ini;
        if (int rc = loadIni(o, ini)) return rc;
        tour::TUnits ignored;
        zoneName = shell::readSettings(ini, ignored).TimeZone;
    }
    const auto zone = TimeZone::chosen(zoneName);
    if (!zone) {
        const std::string reason = "no such time zone \"" + zoneName +
                                   "\" (a name of the time-zone database, such as Europe/Berlin)";
        if (fromOption)
            return usageError(o, "--tz: " + reason);
        return fail(o.ini, "REGION TIMEZONE: " + reason);
    }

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
