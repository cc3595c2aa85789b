// libFuzzer target: the TAV4Pro firmware text reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "device/tav4pro/firmware_text.h"

// Feeds any bytes to the firmware text reader as one stream and traps, which the fuzzer takes as a
// crash, when a segment outgrows its capacity or the reported line is longer than the limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto r = vd::device::tav4pro::readFirmwareText(in);
    for (int i = 0; i < vd::device::tav4pro::kSegmentCount; ++i)
        if (r.image.segments[std::size_t(i)].size() > vd::device::tav4pro::kSegments[std::size_t(i)].capacity)
            __builtin_trap();
    if (r.line.size() > vd::device::tav4pro::kMaxLineLength)
        __builtin_trap();
    return 0;
}
