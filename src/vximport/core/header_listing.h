// The service window's list of the recordings on a VX8.x, growing as the headers come in: the
// headers are asked for one by one, and each request adds at most one row, and only for a header
// that describes a recording. velodat-cli lists them the same way.
#pragma once

#include <optional>
#include <vector>

#include "antlink/core/link_types.h"
#include "vximport/core/device_memory.h"

namespace vd::vximport {

class HeaderListing {
public:
    // The header that answered the request for recording listed (from 1); the row it adds, none
    // when it is no recording or that request already has its row.
    std::optional<HeaderRow> add(int listed, const antlink::FileHeader& h);
    void clear();

    const std::vector<HeaderRow>& rows() const { return rows_; }
    // The bytes the listed recordings take in the device memory.
    long long total() const { return total_; }

private:
    std::vector<HeaderRow> rows_;
    long long total_ = 0;
    int lastListed_ = 0;
};

} // namespace vd::vximport
