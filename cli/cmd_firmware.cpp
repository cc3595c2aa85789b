// velodat-cli firmware FILE: reads a TAV5 firmware file (plain or gzip) as the flasher window
// does, prints its log lines and one line per built image.
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "json.h"
#include "tav5flash/core/firmware_file.h"

namespace vd::cli {

namespace {

// Four digits are the minimum, not a limit: 0x1F prints as 0x001F, 0x12345 as 0x12345.
std::string hex4(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", unsigned(v));
    return buf;
}

} // namespace

int cmdFirmware(const Options& o) {
    const auto files = positional(o);
    if (files.size() != 1)
        return operandError(o, 1, "FILE");
    // Standard input has no file name of its own, so the nameless loader is also given the text to
    // show for it.
    const tav5flash::FirmwareLoad load =
        isStandardInput(files[0]) ? tav5flash::loadNamelessFirmware(files[0], shownFile(files[0]))
                                  : tav5flash::loadFirmware(files[0]);
    if (o.json) {
        JsonWriter w;
        w.beginObject().key("ok").value(load.ok).key("log").beginArray();
        for (const auto& line : load.log)
            w.value(line);
        w.endArray().key("images").beginArray();
        // The two constants serve as positions in load.images and fix the order, data processor
        // first. A file may hold just one image, so an empty slot is skipped and the array can be
        // shorter than two.
        for (int target : {tav5flash::kDataProcessor, tav5flash::kMainProcessor}) {
            const auto& image = load.images[std::size_t(target)];
            if (!image)
                continue;
            // Start and checksum are plain numbers here, while the text output shows them in hex
            // through hex4.
            w.beginObject()
                .key("target").value(image->target)
                .key("title").value(image->title)
                .key("start").value(static_cast<long long>(image->start))
                .key("length").value(static_cast<long long>(image->bytes.size()))
                .key("pages").value(static_cast<long long>(image->pages()))
                .key("records").value(image->records)
                .key("checksum").value(static_cast<long long>(image->checksum()))
                .endObject();
        }
        std::cout << w.endArray().endObject().str() << "\n";
    } else {
        // The log holds the file's name and its section lines: control characters escaped.
        for (const auto& line : load.log)
            std::cout << shownName(line) << "\n";
        // The same order and the same skipping of empty slots as in the JSON branch.
        for (int target : {tav5flash::kDataProcessor, tav5flash::kMainProcessor})
            if (const auto& image = load.images[std::size_t(target)])
                std::cout << "image " << image->target << ": start " << hex4(image->start)
                          << ", length " << image->bytes.size() << ", pages " << image->pages()
                          << ", records " << image->records << ", checksum "
                          << hex4(image->checksum()) << ", title \"" << shownName(image->title)
                          << "\"\n";
    }
    // Comes after the output, so the log is shown for a rejected file too. Its last line serves as
    // the reason; the test for an empty log is needed because back() on an empty vector is
    // undefined.
    if (!load.ok)
        return fail(files[0], load.log.empty() ? "not a firmware file" : shownName(load.log.back()));
    return 0;
}

} // namespace vd::cli
