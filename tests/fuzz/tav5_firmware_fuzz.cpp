// Fuzzes the TAV5 firmware reader: the first byte picks the file name (odd: ".TiHez", so gzip
// bytes are inflated; even: ".TiHex"), the rest is the file. A damaged stream must give no text
// at all (nothing of it may reach the images), a whole one never more than a firmware can hold,
// and built images always end at the top of memory on a 512-byte boundary.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tav5flash/core/firmware_file.h"
#include "tav5flash/core/firmware_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char* name = (data[0] & 1) ? "fuzz.TiHez" : "fuzz.TiHex";
    const auto read = vd::tav5flash::firmwareText(name, std::span(data + 1, size - 1));
    if (!read.ok() && !read.text.empty())
        __builtin_trap();
    if (read.text.size() > vd::tav5flash::kMaxFirmwareText)
        __builtin_trap();
    if (!read.ok())
        return 0;
    const auto load = vd::tav5flash::loadFirmwareText(read.text, name);
    for (const auto& image : load.images)
        if (image && (image->end() != vd::tav5flash::kMemoryEnd || image->bytes.size() % 512))
            __builtin_trap();
    return 0;
}
