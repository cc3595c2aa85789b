// velodat-cli export IN --format csv|tcx|fit [-o OUT]: a tour for other training software.
#include <iostream>

#include "commands.h"
#include "common/file_io.h"
#include "tour/files/export.h"
#include "tour_input.h"

namespace vd::cli {

int cmdExport(const Options& o) {
    auto files = positional(o);
    const std::string format = optionValue(o, "--format");
    if (files.size() != 1 || (format != "csv" && format != "tcx" && format != "fit"))
        return usage(o);
    tour::TTourData t;
    tour::TUnits units;
    if (int rc = loadTour(o, files[0], t, units)) return rc;
    const std::string text = format == "csv"   ? tour::TourCsv(t)
                             : format == "tcx" ? tour::TourTcx(t)
                                               : tour::TourFit(t);
    const std::string out = optionValue(o, "-o");
    if (out.empty()) {
        std::cout << text;
        return 0;
    }
    const FileStatus written = writeFile(out, text);
    return written.ok() ? 0 : failFile(written);
}

} // namespace vd::cli
