#include "tour_input.h"

#include "platform/ini.h"
#include "shell/core/file_kind.h"
#include "shell/core/settings.h"
#include "raw_input.h"
#include "shell/core/tour_source.h"
#include "tour/files/tour_file.h"

#include <cstdlib>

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

int loadTour(const Options& o, const std::string& file, tour::TTourData& tour, tour::TUnits& units) {
    platform::IniFile ini;
    if (int rc = loadIni(o, ini)) return rc;
    shell::readSettings(ini, units);
    const shell::UserSettings user = shell::readUser(ini);

    shell::TourSource source{units, user};
    // The whole value must be a number, whatever the file: "2x" is wrong usage, not tour 2.
    if (const std::string number = optionValue(o, "--number"); !number.empty()) {
        char* end = nullptr;
        const long n = std::strtol(number.c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > 100000)
            return usageError(o, "--number " + number + ": not a tour number (1, 2, ...)");
        source.number = int(n);
    }
    bool raw = false;
    FileStatus read;
    source.io = &read;
    std::string damage;
    source.damage = &damage;
    switch (shell::fileKind(file, &read)) {
    case shell::FileKind::Tour:
    case shell::FileKind::VxText: break;
    case shell::FileKind::Raw: {
        raw = true;
        if (int rc = rawLoadOptions(o, ini, source.raw)) return rc;
        break;
    }
    case shell::FileKind::Zip: return fail(file, "a raw-data archive holds no single tour");
    case shell::FileKind::None:
        return read.ok() ? fail(file, "not a tour file") : failFile(read);
    }
    Status st = shell::loadTourFromFile(file, source, tour);
    if (st == Status::IoError) return failFile(read);
    if (st == Status::NotMine && raw)
        return fail(file, "holds no tour number " + std::to_string(source.number));
    if (st == Status::Damaged && !damage.empty())
        return fail(file, std::string(loadFailure(st)) + ": " + damage);
    return st == Status::Ok ? 0 : fail(file, loadFailure(st));
}

} // namespace vd::cli
