// velodat-cli raw IN -o OUT.dat: a raw-data file written back in the layout of its kind, as
// saving a device memory window writes it.
#include "commands.h"
#include "device/core/raw_file.h"
#include "raw_input.h"

namespace vd::cli {

int cmdRaw(const Options& o) {
    auto files = positional(o);
    const std::string out = optionValue(o, "-o");
    if (files.size() != 1 || out.empty())
        return usage(o);
    device::MemoryImage image;
    tour::TUnits units;
    if (int rc = loadImage(o, files[0], image, units))
        return rc;
    FileStatus written;
    switch (device::saveRawFile(out, image, &written)) {
    case Status::Ok:
        return 0;
    case Status::Unsupported:
        return fail(files[0], "image of a size no layout holds");
    case Status::IoError:
        return failFile(written);
    default:
        return fail(out, "cannot be written");
    }
}

} // namespace vd::cli
