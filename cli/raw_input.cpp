/*
 * Loads a raw-data file into a memory image after settling the settings and the reference date it
 * depends on. loadImage reads the ini first, since both the units and the RawFile setting come
 * from it, then builds the load options and decodes the file. Each step prints its own failure and
 * hands back a nonzero status, which ends the chain.
 */
#include "raw_input.h"

#include <cstdio>
#include <filesystem>

#include "device/core/raw_file.h"
#include "platform/ini.h"
#include "shell/core/settings.h"

namespace vd::cli {

namespace {

bool parseRefDate(const std::string& text, device::DeviceDate& d) {
    char tail = 0;
    // A fourth item is read only when something follows the day, so "2024-05-01x" yields 4 and is
    // refused, while "2024-5-1" yields 3 and goes on to the date check.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &tail) != 3)
        return false;
    return isValidDate(d.year, d.month, d.day);
}

const char* loadFailure(Status st) {
    switch (st) {
    case Status::NotMine:
        return "not a raw-data file (no \"AFRO\")";
    case Status::Damaged:
        return "damaged raw-data file (short, bad line or checksum mismatch)";
    case Status::Unsupported:
        return "raw-data file of an unknown layout";
    case Status::IoError:
        return "cannot be read";
    case Status::Ok:
        break;
    }
    return "cannot be loaded";
}

} // namespace

int rawLoadOptions(const Options& o, const platform::IniFile& ini, device::RawLoadOptions& options) {
    tour::TUnits ignored;
    options.rawFileSetting = shell::readSettings(ini, ignored).RawFile;
    if (!o.refDate.empty()) {
        device::DeviceDate ref;
        if (!parseRefDate(o.refDate, ref))
            return usageError(o, "--ref-date " + o.refDate + ": not a date YYYY-MM-DD");
        options.refDate = ref;
    }
    return 0;
}

int loadIni(const Options& o, platform::IniFile& ini) {
    if (o.ini.empty()) return 0;
    std::error_code ec;
    if (!std::filesystem::exists(o.ini, ec)) return fail(o.ini, "settings file does not exist");
    return ini.load(o.ini) ? 0 : fail(o.ini, "settings file cannot be read");
}

int loadImage(const Options& o, const std::string& file, device::MemoryImage& image,
              tour::TUnits& units) {
    platform::IniFile ini;
    if (int rc = loadIni(o, ini)) return rc;
    shell::readSettings(ini, units);

    device::RawLoadOptions options;
    if (int rc = rawLoadOptions(o, ini, options)) return rc;
    FileStatus read;
    Status st = device::loadRawFile(file, options, image, &read);
    // Tested first because read carries the path and the system's reason, which the fixed texts of
    // loadFailure lack.
    if (st == Status::IoError)
        return failFile(read);
    return st == Status::Ok ? 0 : fail(file, loadFailure(st));
}

} // namespace vd::cli
