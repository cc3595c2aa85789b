// velodat-cli vx-convert and vx-list: the VX conversions of the import library.
#include <iostream>

#include "commands.h"
#include "vx/core/vx_files.h"

namespace vd::cli {

int cmdVxConvert(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1) return usage("velodat-cli vx-convert RECORDING [-o OUT.txt]");
    std::string out = optionValue(o, "-o");
    if (out.empty()) out = vx::textPathFor(files[0]);
    Status s = vx::convertRecordingFile(files[0], out);
    if (s != Status::Ok) return fail(files[0], statusText(s));
    return 0;
}

int cmdVxList(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1) return usage("velodat-cli vx-list ARCHIVE");
    std::string list;
    Status s = vx::tourListOfFile(files[0], list);
    if (s != Status::Ok) return fail(files[0], statusText(s));
    std::cout << list;
    return 0;
}

} // namespace vd::cli
