// velodat-cli export IN --format csv|tcx|fit [-o OUT] [--tz ZONE]: a tour for other training
// software.
#include <iostream>

#include "commands.h"
#include "device_line.h"
#include "common/file_io.h"
#include "common/time_zone.h"
#include "platform/app_paths.h"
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

    // The zone of TCX and FIT (CSV keeps the local clock): --tz, else "TIMEZONE" of the settings
    // file the device commands read, else the computer's (TZ as `date` reads it).
    std::string zoneName = optionValue(o, "--tz");
    const bool fromOption = !zoneName.empty();
    std::string iniPath = o.ini;
    if (!fromOption && format != "csv") {
        platform::IniFile ini;
        if (int rc = loadDeviceSettings(o, ini)) return rc;
        if (iniPath.empty()) iniPath = platform::runningIniPath();
        tour::TUnits ignored;
        zoneName = shell::readSettings(ini, ignored).TimeZone;
    }
    std::string badTz;
    const auto zone = !zoneName.empty() ? TimeZone::fromTz(zoneName)
                      : format == "csv" ? std::optional(TimeZone::utc())
                                        : std::optional(TimeZone::system(&badTz));
    if (!zone) {
        const std::string reason = "no such time zone \"" + zoneName +
                                   "\" (a name of the time-zone database, such as Europe/Berlin, "
                                   "or a POSIX rule, such as CET-1CEST,M3.5.0,M10.5.0/3)";
        if (fromOption)
            return usageError(o, "--tz: " + reason);
        return fail(iniPath, "REGION TIMEZONE: " + reason);
    }
    if (!badTz.empty())
        std::cerr << "velodat-cli: warning: TZ=" << shownName(badTz)
                  << " is no time zone; times are taken as UTC, as `date` does. Set TZ to a zone "
                     "such as Europe/Berlin or give --tz.\n";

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
