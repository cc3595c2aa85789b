// velodat-cli export IN --format csv|tcx|fit [-o OUT] [--tz ZONE]: a tour for other training
// software.
#include <iostream>

#include "commands.h"
#include "json.h"
#include "common/file_io.h"
#include "common/time_zone.h"
#include "platform/app_paths.h"
#include "platform/ini.h"
#include "raw_input.h"
#include "tour/files/export.h"
#include "tour_input.h"

namespace vd::cli {

// Options are checked and the zone is chosen before the tour is loaded, so a mistake there costs
// no reading and writes nothing.
int cmdExport(const Options& o) {
    auto files = positional(o);
    const std::string format = optionValue(o, "--format");
    if (files.size() != 1)
        return operandError(o, 1, "IN");
    if (format.empty())
        return usageError(o, "missing --format csv|tcx|fit");
    if (format != "csv" && format != "tcx" && format != "fit")
        return usageError(o, "--format " + format + ": not csv, tcx or fit");
    const std::string out = optionValue(o, "-o");
    // The JSON document takes standard output, so the export goes to its file.
    if (o.json && (out.empty() || out == kStandardStream))
        return usageError(o, "--json needs -o OUT: the JSON document takes standard output");

    std::optional<TimeZone> zone;
    // The zone is used below without another test, so a return of 0 has to mean that it is set.
    if (int rc = chosenZone(o, zone)) return rc;

    tour::TTourData t;
    tour::TUnits units;
    if (int rc = loadTour(o, files[0], t, units)) return rc;
    // Only TCX and FIT take the zone. The last branch needs no test, because the format was
    // limited to three names above. FIT is binary, so the string is a byte container here and its
    // size a count of bytes.
    const std::string text = format == "csv"   ? tour::TourCsv(t)
                             : format == "tcx" ? tour::TourTcx(t, *zone)
                                               : tour::TourFit(t, *zone);
    const FileStatus written = writeOutput(out.empty() ? kStandardStream : out, text);
    if (!written.ok())
        return failFile(written);
    // The document is printed only after the file was written; out cannot be empty here, as --json
    // requires it.
    if (o.json)
        std::cout << JsonWriter()
                         .beginObject()
                         .key("ok").value(true)
                         .key("format").value(format)
                         .key("file").value(out)
                         .key("bytes").value(static_cast<long long>(text.size()))
                         .endObject()
                         .str()
                  << "\n";
    return 0;
}

} // namespace vd::cli
