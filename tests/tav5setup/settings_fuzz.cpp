// Settings files, single records, language files and the CLI's JSON input from arbitrary bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "json_read.h"
#include "tav5setup/core/lang_file.h"
#include "tav5setup/core/settings_check.h"
#include "tav5setup/core/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::tav5;
    const std::span<const std::uint8_t> bytes(data, size);
    SettingsRecords recs;
    if (decodeSettingsFile(bytes, recs) == FileError::None) {
        CommonSettings c;
        std::array<Profile, kProfileCount> p;
        decodeAll(recs, c, p);
        // Once written by the window, records read back and write again unchanged.
        const SettingsRecords again = encodeAll(c, p);
        // An accepted file holds only what the window can hold, so it saves again as it is.
        if (checkRecords(again))
            __builtin_trap();
        decodeAll(again, c, p);
        if (!(encodeAll(c, p) == again))
            __builtin_trap();
    }
    CommonSettings c;
    decodeCommon(bytes.first(std::min(size, kCommonSize)), c);
    encodeCommon(c);
    Profile p;
    decodeProfile(bytes.first(std::min(size, kProfileSize)), p);
    encodeProfile(p);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    parseLangFile(text);
    std::string error;
    vd::cli::parseJson(text, error);
    return 0;
}
