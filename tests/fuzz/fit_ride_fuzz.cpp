// FIT activity files: decode, make the tour, export it and read the FIT export back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tour/files/export.h"
#include "tour/files/foreign_ride.h"

// Export results and the second load's status go unchecked: the run only has to get through them.
// Units and zone are static, so they are built once and shared by later inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::tour;
    static const TUnits units;
    // Falls back to UTC where the named zone can't be found.
    static const vd::TimeZone zone = vd::TimeZone::named("Europe/Berlin").value_or(vd::TimeZone::utc());
    TTourData tour;
    if (loadRide(RideFormat::Fit, std::span(data, size), tour, zone, units, nullptr).status !=
        vd::Status::Ok)
        return 0;
    TourTcx(tour, zone);
    const std::string fit = TourFit(tour, zone);
    TTourData again;
    loadRide(RideFormat::Fit, std::span(reinterpret_cast<const std::uint8_t*>(fit.data()), fit.size()),
             again, zone, units, nullptr);
    return 0;
}
