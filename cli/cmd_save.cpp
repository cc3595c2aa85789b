// velodat-cli save IN -o OUT.tur: a tour written by the program's own tour-file writer.
#include <iostream>

#include "commands.h"
#include "tour/files/tour_file.h"
#include "tour_input.h"

namespace vd::cli {

int cmdSave(const Options& o) {
    auto files = positional(o);
    const std::string out = optionValue(o, "-o");
    if (files.size() != 1) return operandError(o, 1, "IN");
    if (out.empty()) return usageError(o, "missing -o OUT.tur");
    tour::TTourData t;
    tour::TUnits units;
    if (int rc = loadTour(o, files[0], t, units)) return rc;
    if (out == kStandardStream) {
        std::cout << tour::TourFileBytes(t, tour::DefaultPulsMarkIndex(t));
        return 0;
    }
    FileStatus written;
    if (tour::SaveTour(out, t, tour::DefaultPulsMarkIndex(t), &written) != Status::Ok)
        return failFile(written);
    return 0;
}

} // namespace vd::cli
