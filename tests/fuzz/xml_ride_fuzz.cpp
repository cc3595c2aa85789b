// TCX and GPX files: the first byte picks the reader, the rest is the file; a ride that reads is
// exported as TCX and read back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tour/files/export.h"
#include "tour/files/foreign_ride.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::tour;
    if (size < 1)
        return 0;
    static const TUnits units;
    static const vd::TimeZone zone = vd::TimeZone::named("Europe/Berlin").value_or(vd::TimeZone::utc());
    const RideFormat format = data[0] & 1 ? RideFormat::Gpx : RideFormat::Tcx;
    TTourData tour;
    if (loadRide(format, std::span(data + 1, size - 1), tour, zone, units, nullptr).status !=
        vd::Status::Ok)
        return 0;
    const std::string tcx = TourTcx(tour, zone);
    TTourData again;
    loadRide(RideFormat::Tcx, std::span(reinterpret_cast<const std::uint8_t*>(tcx.data()), tcx.size()),
             again, zone, units, nullptr);
    return 0;
}
