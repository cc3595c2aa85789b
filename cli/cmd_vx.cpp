// velodat-cli vx-convert and vx-list: the VX conversions of the import library.
#include <algorithm>
#include <iostream>

#include "commands.h"
#include "json.h"
#include "vx/core/vx_files.h"

namespace vd::cli {

int cmdVxConvert(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1) return operandError(o, 1, "RECORDING");
    std::string out = optionValue(o, "-o");
    // Tested before the default name is worked out, since "-" is a name the user gave and not a
    // missing one.
    if (out == kStandardStream)
        return usageError(o, "-o -: the conversion writes a file; name it with -o OUT.txt");
    // The default output name is derived from the recording's own name, which standard input does
    // not have.
    if (out.empty() && isStandardInput(files[0]))
        return usageError(o, "a recording from standard input needs -o OUT.txt");
    if (out.empty()) out = vx::textPathFor(files[0]);
    FileStatus io;
    vx::Truncation cut;
    Status s = vx::convertRecordingFile(files[0], out, &io, &cut);
    if (s == Status::IoError) return failFile(io);
    // Looked at before the general status, so that a shortened recording is reported with both
    // sizes instead of the broader status text.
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
    if (files.size() != 1) return operandError(o, 1, "ARCHIVE");
    std::string list;
    vx::ListReport report;
    FileStatus io;
    Status s = vx::tourListOfFile(files[0], list, &report, &io);
    if (s == Status::IoError) return failFile(io);
    if (s != Status::Ok) return fail(files[0], statusText(s));
    if (o.json) {
        // The list's lines without their CR LF, and how many recordings it left out.
        JsonWriter j;
        // False only in the case that also ends in a failure status below: something was skipped
        // and the limit was hit.
        j.beginObject().key("ok").value(report.skipped == 0 || !report.limitHit);
        j.key("lines").beginArray();
        for (std::size_t at = 0; at < list.size();) {
            // A last line without CR LF is kept, because min() turns "not found" into the end of
            // the list. For "A\r\nB\r\n" the ends are 1 and 4, and at moves from 0 to 3 to 6,
            // where the loop stops.
            const std::size_t end = std::min(list.find("\r\n", at), list.size());
            j.value(list.substr(at, end - at));
            at = end + 2;
        }
        j.endArray().key("skipped").value(static_cast<long long>(report.skipped));
        std::cout << j.endObject().str() << "\n";
    } else {
        std::cout << list;
    }
    if (report.skipped == 0) return 0;
    const std::string skipped = std::to_string(report.skipped) +
                                (report.skipped == 1 ? " recording" : " recordings") + " skipped: ";
    if (report.limitHit)
        return fail(files[0], skipped + "the archive holds more than one list may read");
    // The message is printed but its status is dropped: the list is still usable without the
    // damaged recordings, so the command returns 0.
    fail(files[0], skipped + "damaged, too large or no recording");
    return 0;
}

} // namespace vd::cli
