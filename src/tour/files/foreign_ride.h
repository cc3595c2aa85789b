// Rides recorded by other devices: FIT activity files, TCX and GPX files.
//
// Each reader turns its file into a ForeignRide, the points as the file holds them (UTC times,
// values that may be missing); rideToTour then makes it a tour record like a tour file gives:
// samples at the file's own times, missing values as the no-value mark, marks at the laps, the
// clock times local by the same zone rule the exports use (ExportClock), so that a tour we
// exported and read back starts at the same clock time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "common/time_zone.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "tour/user_settings.h"

namespace vd::tour {

enum class RideFormat { Fit, Tcx, Gpx };

struct RidePoint {
    std::int64_t utcS = 0; // seconds since 1970-01-01 00:00:00 UTC
    std::optional<double> distM, altiM, puls, cad, tempC;
    std::optional<double> latDeg, lonDeg;
    bool resumes = false; // the first point after a pause (timer stop, new track or segment)
};

struct RideLap {
    std::int64_t startUtcS = 0;
    std::string name; // TCX: the lap's notes
};

enum class RideSport { Other, Cycling, Running };

struct ForeignRide {
    RideFormat format = RideFormat::Fit;
    std::vector<RidePoint> points; // in the file's order
    std::vector<RideLap> laps;
    RideSport sport = RideSport::Other;
    // Seconds the rider's clock was ahead of UTC, when the file says so (FIT activity).
    std::optional<std::int64_t> localOffsetS;
    // FIT file_id: who made the device (nothing for TCX and GPX) and its product (TCX: the
    // creator's ProductID).
    std::optional<int> manufacturer, product;
    // TCX Creator or GPX creator: the device's name as the file gives it.
    std::string creator;
};

// Largest file of these kinds read: a day of 1-s points with every value stays far below it.
inline constexpr std::size_t kMaxRideFileBytes = 64u << 20;
// Most points taken from one file: four days at one point a second.
inline constexpr std::size_t kMaxRidePoints = 4 * 86400;

// A failure says what is wrong and where (byte offset or line) in English, for the CLI; windows
// show their German text with it.
struct RideReadResult {
    Status status = Status::Ok;
    std::string why; // empty on success
};

// FIT activity file: header, definitions (either byte order), data and compressed-timestamp
// messages, developer fields skipped; header and file CRC checked.
RideReadResult readFitRide(std::span<const std::uint8_t> bytes, ForeignRide& out);
// TCX (Training Center XML, version 2) and GPX 1.1, through libxml2: no network, no DTD, no
// entity expansion, bounded depth and sizes.
RideReadResult readTcxRide(std::span<const std::uint8_t> bytes, ForeignRide& out);
RideReadResult readGpxRide(std::span<const std::uint8_t> bytes, ForeignRide& out);

// An ISO 8601 time as TCX and GPX write it ("2008-06-14T07:30:00Z", a fraction dropped, an
// offset "+02:00" taken off, none read as UTC): seconds since 1970 UTC; nothing when malformed.
std::optional<std::int64_t> parseIsoUtc(std::string_view text);

// The text shown for the device of a ride: "FIT" with the maker and product numbers, the
// creator of a TCX or GPX file, or "TCX"/"GPX".
std::string rideDeviceText(const ForeignRide& ride);

// Makes the ride the tour of slot 0 with its derived values. zone turns UTC into the rider's
// clock unless the file gives its own offset. Status::Damaged when the ride holds no point
// with a time.
Status rideToTour(const ForeignRide& ride, TTourData& tour, const TimeZone& zone,
                  const TUnits& units, const UserSettings* user);

// Reads a file of one of these formats into a tour (readers above, then rideToTour).
RideReadResult loadRide(RideFormat format, std::span<const std::uint8_t> bytes, TTourData& tour,
                        const TimeZone& zone, const TUnits& units, const UserSettings* user,
                        std::string* deviceText = nullptr);

} // namespace vd::tour
