// Scans any bytes as a memory image and decodes every listed tour, as the device memory window
// and its tour windows do; also decodes the bytes as the raw block of a version-0 tour file.
//
// Input: byte 0 picks the image size; the rest is copied to the start of the image (header and
// first records) and its last part also to the end of the record area, so that short inputs
// reach tours that wrap around the ring.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/core/totals.h"
#include "device/core/tour_decode.h"
#include "device/core/tour_from_image.h"
#include "device/core/tour_scan.h"

using namespace vd::device;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static constexpr std::size_t kSizes[] = {kImageBytesSmall, kImageBytesTav5, kImageBytesPro};
    std::vector<std::uint8_t> image(kSizes[data[0] % 3]);
    std::span<const std::uint8_t> in(data + 1, size - 1);
    in = in.first(std::min(in.size(), image.size()));
    std::copy(in.begin(), in.end(), image.begin());
    const std::size_t ringEnd = std::min<std::size_t>(image.size(), 65536) / 2 * 2;
    const std::size_t tail = std::min<std::size_t>(in.size(), 1024) / 16 * 16;
    std::copy(in.end() - std::ptrdiff_t(tail), in.end(),
              image.begin() + std::ptrdiff_t(ringEnd - tail));

    vd::tour::TUnits units;
    for (bool tav5Layout : {false, true}) {
        const DeviceKind k = detectKind(image, tav5Layout);
        const DeviceDate header = deriveHeaderDate(image, k, DeviceDate{2008, 1, 5});
        deviceTotals(image, k, units);
        auto tours =
            scanTours(image, k, header, [](const DateIssue& issue) { dateIssueText(issue); });
        for (std::size_t i = 0; i < tours.size() && i < 8; ++i) {
            vd::tour::TTourData tour;
            TourOrigin origin{header,
                              tours[i].startDistKm,
                              tours[i].startRunTimeS,
                              tours[i].startClimbM,
                              tours[i].startDescentM,
                              tours[i].number,
                              "f"};
            buildTourFromImage(image, tours[i].firstWord, origin, {}, units, tour);
        }
    }
    vd::tour::TTourData block;
    block.DeviceType = std::uint8_t(data[0] % 3 + 1);
    block.DeviceVariant = data[0] / 3 % 4;
    decodeRawBlock(block, in, units);
    return 0;
}
