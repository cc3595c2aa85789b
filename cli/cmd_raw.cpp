// velodat-cli raw IN -o OUT.dat: a raw-data file written back in the layout of its kind, as
// saving a device memory window writes it.
#include <iostream>

#include "commands.h"
#include "device/core/raw_file.h"
#include "raw_input.h"

namespace vd::cli {

int cmdRaw(const Options& o) {
    auto files = positional(o);
    const std::string out = optionValue(o, "-o");
    if (files.size() != 1)
        return operandError(o, 1, "IN");
    if (out.empty())
        return usageError(o, "missing -o OUT.dat");
    device::MemoryImage image;
    tour::TUnits units;
    if (int rc = loadImage(o, files[0], image, units))
        return rc;
    if (out == kStandardStream) {
        const auto layout = device::layoutFor(image.bytes, image.kind);
        if (!layout)
            return fail(files[0], "image of a size no layout holds");
        std::cout << device::writeRawData(image.bytes, *layout);
        return 0;
    }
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
