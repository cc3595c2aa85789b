// Reads any bytes as a raw-data file; an image that loads is written back and must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/core/raw_file.h"

using namespace vd::device;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RawData raw;
    if (readRawData(std::span(data, size), raw) != vd::Status::Ok)
        return 0;
    const DeviceKind k = detectKind(raw.image, raw.layout == RawLayout::Tav5);
    deriveHeaderDate(raw.image, k, DeviceDate{2008, 1, 5});
    auto layout = layoutFor(raw.image, k);
    if (!layout)
        std::abort(); // every layout's image has a size some layout holds
    const std::string file = writeRawData(raw.image, *layout);
    RawData again;
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (readRawData(bytes, again) != vd::Status::Ok || again.image.size() != raw.image.size())
        std::abort();
    return 0;
}
