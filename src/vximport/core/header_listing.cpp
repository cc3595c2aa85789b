#include "vximport/core/header_listing.h"

namespace vd::vximport {

std::optional<HeaderRow> HeaderListing::add(int listed, const antlink::FileHeader& h) {
    const HeaderValues v{h.year, h.month, h.day, h.hour, h.minute, h.second, h.blockCount};
    // The device may answer a request twice; the list holds each recording once.
    if (!headerListable(v) || listed == lastListed_)
        return std::nullopt;
    lastListed_ = listed;
    rows_.push_back(headerRow(listed, v));
    total_ += rows_.back().byteCount;
    return rows_.back();
}

void HeaderListing::clear() { *this = {}; }

} // namespace vd::vximport
