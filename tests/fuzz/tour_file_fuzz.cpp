// Tour files of every version: load, export, save what was loaded and load that again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tour/files/export.h"
#include "tour/files/tour_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::tour;
    static const TUnits units;
    TTourData tour;
    // Only NotMine ends the run. With any other status, failures included, whatever the tour holds
    // by then goes on to the exports and the save.
    if (loadTourFile(std::span(data, size), tour, LoadContext{units}) == vd::Status::NotMine) return 0;
    static const vd::TimeZone zone = vd::TimeZone::named("Europe/Berlin").value_or(vd::TimeZone::utc());
    TourCsv(tour);
    TourTcx(tour, zone);
    TourFit(tour, zone);
    const std::string saved = TourFileBytes(tour, DefaultPulsMarkIndex(tour));
    TTourData again;
    // The second load's status is ignored, so a saved file that is refused does not count as a
    // failure here.
    loadTourFile(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()), again,
                 LoadContext{units});
    return 0;
}
