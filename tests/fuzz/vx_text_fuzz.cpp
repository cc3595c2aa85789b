// VX text files: the reader after the two lines that select it, and the exports of its tour.
#include <cstddef>
#include <cstdint>
#include <span>

#include "shell/core/settings.h"
#include "tour/files/export.h"
#include "tour/files/tour_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::tour;
    static const TUnits units;
    static const vd::shell::UserSettings user;
    TTourData tour;
    TMyFile file(std::span(data, size));
    LoadFileVX(0, file, tour, LoadContext{units, &user, {}});
    // A zone with summer time, so the offsets change with the dates the file holds.
    static const vd::TimeZone zone = vd::TimeZone::named("Europe/Berlin").value_or(vd::TimeZone::utc());
    TourCsv(tour);
    TourTcx(tour, zone);
    TourFit(tour, zone);
    return 0;
}
