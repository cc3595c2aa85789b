// velodat-cli vx-convert and vx-list: the VX conversions of the import library.
#include <iostream>

#include "commands.h"
#include "vx/core/vx_files.h"

namespace vd::cli {

int cmdVxConvert(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1) return usage(o);
    std::string out = optionValue(o, "-o");
    if (out.empty()) out = vx::textPathFor(files[0]);
    FileStatus io;
    vx::Truncation cut;
    Status s = vx::convertRecordingFile(files[0], out, &io, &cut);
    if (s == Status::IoError) return failFile(io);
    if (cut.announcedBytes > 0)
        return fail(files[0], "damaged: cut short, its header announces " +
                                  std::to_string(cut.announcedBytes) + " bytes, the file holds " +
                                  std::to_string(cut.heldBytes) +
                                  "; download the recording again");
    if (s != Status::Ok) return fail(files[0], statusText(s));
    return 0;
}

int cmdVxList(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1) return usage(o);
    std::string list;
    vx::ListReport report;
    FileStatus io;
    Status s = vx::tourListOfFile(files[0], list, &report, &io);
    if (s == Status::IoError) return failFile(io);
    if (s != Status::Ok) return fail(files[0], statusText(s));
    std::cout << list;
    if (report.skipped == 0) return 0;
    const std::string skipped = std::to_string(report.skipped) +
                                (report.skipped == 1 ? " recording" : " recordings") + " skipped: ";
    if (report.limitHit)
        return fail(files[0], skipped + "the archive holds more than one list may read");
    fail(files[0], skipped + "damaged, too large or no recording");
    return 0;
}

} // namespace vd::cli
