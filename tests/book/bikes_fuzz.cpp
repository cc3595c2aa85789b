// Any bytes as the user's bike list: read or refused with a reason, never a crash; a list that
// reads is written back to a text that reads again to the same list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "book/core/bikes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vd::book::BikeList list;
    std::string error;
    if (!vd::book::parseBikes(std::string(reinterpret_cast<const char*>(data), size), list, error))
        return 0;
    const std::string written = vd::book::bikesJson(list);
    vd::book::BikeList again;
    if (!vd::book::parseBikes(written, again, error) || vd::book::bikesJson(again) != written)
        std::abort();
    return 0;
}
