/*
 * Chooses the time zone of a ride and loads one tour from any of several file kinds. loadTour
 * gathers units, rider, zone and tour number into one TourSource, finds the kind of the file and
 * then hands file and source to the shell's loader. The locals zone, read and damage are reached
 * from source by pointer, so they must outlive the load call. Afterwards status, kind and damage
 * text together pick the message, with the more specific cases tested before the general one.
 */
#include "tour_input.h"

#include "device_line.h"
#include "platform/app_paths.h"
#include "platform/ini.h"
#include "shell/core/file_kind.h"
#include "shell/core/settings.h"
#include "raw_input.h"
#include "shell/core/tour_source.h"
#include "tour/files/tour_file.h"

#include <cstdlib>
#include <iostream>

namespace vd::cli {

namespace {

const char* loadFailure(Status st) {
    switch (st) {
    case Status::NotMine: return "not a tour file of a known version";
    case Status::Damaged: return "damaged or truncated tour file";
    case Status::Unsupported: return "its samples are of a device this program cannot decode";
    case Status::IoError: return "cannot be read";
    case Status::Ok: break;
    }
    return "cannot be loaded";
}

} // namespace

// The zone of a ride's clock: --tz, else "TIMEZONE" of the settings file the device commands
// read, else the computer's (TZ as `date` reads it, with one warning when TZ is no zone).
int chosenZone(const Options& o, std::optional<TimeZone>& zone) {
    std::string zoneName = optionValue(o, "--tz");
    // Decides who is blamed for a bad name: --tz gives a usage error with status 2, the settings
    // entry a failure with status 1 under the ini path. An empty --tz counts as not given.
    const bool fromOption = !zoneName.empty();
    std::string iniPath = o.ini;
    if (!fromOption) {
        platform::IniFile ini;
        if (int rc = loadDeviceSettings(o, ini)) return rc;
        if (iniPath.empty()) iniPath = platform::runningIniPath();
        tour::TUnits ignored;
        zoneName = shell::readSettings(ini, ignored).TimeZone;
    }
    std::string badTz;
    // Only a named zone can leave zone empty; the system choice fills it and reports an unusable
    // TZ through badTz instead.
    zone = !zoneName.empty() ? TimeZone::fromTz(zoneName) : std::optional(TimeZone::system(&badTz));
    if (!zone) {
        const std::string reason = "no such time zone \"" + zoneName +
                                   "\" (a name of the time-zone database, such as Europe/Berlin, "
                                   "or a POSIX rule, such as CET-1CEST,M3.5.0,M10.5.0/3)";
        if (fromOption)
            return usageError(o, "--tz: " + reason);
        return fail(iniPath, "REGION TIMEZONE: " + reason);
    }
    // Said once per run, however many rides ask for the zone.
    static bool warned = false;
    if (!badTz.empty() && !warned) {
        warned = true;
        std::cerr << "velodat-cli: warning: TZ=" << shownName(badTz)
                  << " is no time zone; times are taken as UTC, as `date` does. Set TZ to a zone "
                     "such as Europe/Berlin or give --tz.\n";
    }
    return 0;
}

int loadTour(const Options& o, const std::string& file, tour::TTourData& tour, tour::TUnits& units) {
    platform::IniFile ini;
    if (int rc = loadIni(o, ini)) return rc;
    shell::readSettings(ini, units);
    const shell::UserSettings user = shell::readUser(ini);

    std::optional<TimeZone> zone;
    if (int rc = chosenZone(o, zone)) return rc;
    shell::TourSource source{units, user};
    source.zone = &*zone;
    // The whole value must be a number, whatever the file: "2x" is wrong usage, not tour 2.
    if (const std::string number = optionValue(o, "--number"); !number.empty()) {
        char* end = nullptr;
        const long n = std::strtol(number.c_str(), &end, 10);
        // For "2x" strtol leaves end at the "x". A number too large for long comes back as its
        // limit and fails the range check, which also keeps the cast to int exact.
        if (*end != '\0' || n < 1 || n > 100000)
            return usageError(o, "--number " + number + ": not a tour number (1, 2, ...)");
        source.number = int(n);
    }
    bool raw = false;
    FileStatus read;
    source.io = &read;
    std::string damage;
    source.damage = &damage;
    const shell::FileKind kind = shell::fileKind(file, &read);
    switch (kind) {
    case shell::FileKind::Tour:
    case shell::FileKind::VxText:
    case shell::FileKind::Fit:
    case shell::FileKind::Tcx:
    case shell::FileKind::Gpx: break;
    case shell::FileKind::Raw: {
        raw = true;
        // Done only for raw data, so a malformed --ref-date is refused here but passes unnoticed
        // with the other kinds.
        if (int rc = rawLoadOptions(o, ini, source.raw)) return rc;
        break;
    }
    case shell::FileKind::Zip: return fail(file, "a raw-data archive holds no single tour");
    case shell::FileKind::None:
        // None also comes back when the file could not be read, and read tells the two apart.
        return read.ok() ? fail(file, "not a tour file") : failFile(read);
    }
    Status st = shell::loadTourFromFile(file, source, tour);
    if (st == Status::IoError) return failFile(read);
    // A ride of another device says what is wrong with it in the reader's own words.
    if (shell::isForeignRide(kind) && st != Status::Ok)
        return fail(file, damage.empty() ? loadFailure(st) : damage);
    // The content was already recognised as raw data, so NotMine is taken to mean that the tour
    // number is absent.
    if (st == Status::NotMine && raw)
        return fail(file, "holds no tour number " + std::to_string(source.number));
    if (st == Status::Damaged && !damage.empty())
        return fail(file, std::string(loadFailure(st)) + ": " + damage);
    return st == Status::Ok ? 0 : fail(file, loadFailure(st));
}

} // namespace vd::cli
