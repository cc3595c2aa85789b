/*
 * Builds a complete tour from one entry of a memory image. loadTourFromRawFile reads the file,
 * lists its tours and passes the chosen one to buildTourFromImage, with the values the records
 * themselves lack gathered by originOf. The build starts from an empty tour and sets the header
 * fields, then the start time, then the samples and at last the values derived from them. A
 * positive rawWords is the sign of success throughout; a damaged tour still keeps what could be
 * decoded.
 */
#include "device/core/tour_from_image.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/stamp.h"
#include "device/core/records.h"
#include "device/core/tour_date.h"
#include "device/core/tour_decode.h"
#include "tour/derived/zones.h"
#include "tour/edit/marks.h"
#include "tour/files/text_fields.h"

namespace vd::device {

namespace {

// The rider of section "USER"; false when a weight is not a whole number.
int clampInt(long long v) {
    // Values beyond the int range stop at its limit instead of wrapping: 3000000000 becomes
    // 2147483647.
    return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// RecStart, StartStamp and the stamp flag from the start record. A date that stays invalid
// gives no RecStart and no stamps: the samples then carry stamp 0 (unknown).
void setStart(tour::TTourData& tour, DeviceKind k, const Record& start, const DeviceDate& ref) {
    StartClock c = startClock(k, start);
    TourDate d = tourDate(ref, c.month, c.day);
    if (d.outcome == TourDate::Invalid)
        return;
    // An invalid time does not cost the tour its date: it then starts at 0:00, in RecStart and in
    // the stamp alike.
    auto time = encodeTime(c.hour, c.minute, 0);
    const int hour = time ? c.hour : 0, minute = time ? c.minute : 0;
    tour.RecStart = d.date + time.value_or(0);
    // Uses the day and month of d, not of c, so that a date moved to March gives the same day here
    // as in RecStart.
    tour.StartStamp = encodeStamp(d.day, d.month, d.year, hour, minute, 0);
    tour.TourFlags |= tour::kFlagStamps;
}

} // namespace

TourOrigin originOf(const MemoryImage& image, const TourEntry& entry) {
    return {image.headerDate,    entry.startDistKm, entry.startRunTimeS, entry.startClimbM,
            entry.startDescentM, entry.number,      image.fileName};
}

TourBuild buildTourFromImage(ImageView image, std::size_t firstWord, const TourOrigin& origin,
                             const tour::UserSettings& user, const tour::TUnits& units,
                             tour::TTourData& tour) {
    TourBuild build;
    // Clears samples and marks of an earlier tour; decoding only appends, and mark names are
    // numbered from the marks present.
    tour = tour::TTourData{};
    tour.Saved = false;
    tour.TourNumber = origin.tourNumber;
    tour.StartDist = clampInt(origin.startDistKm);
    tour.StartRunTime = clampInt(origin.startRunTimeS);
    tour.StartUpAlti = clampInt(origin.startClimbM);
    tour.StartDownAlti = clampInt(origin.startDescentM);

    // Determined from the image itself and used for every step below, so the stored device type
    // matches the rules the tour was decoded with.
    const DeviceKind k = detectKindForTour(image);
    tour.DeviceType = std::uint8_t(k.kind);
    tour.DeviceVariant = k.variant;
    if (auto limits = headerPulseLimits(image, k)) {
        tour.PulsUtg = limits->lower;
        tour.PulsOtg = limits->upper;
    }
    build.iniFormatError = !tour::ApplyUserSettings(user, tour, false);

    const RecordRing ring(image, k);
    const Record start = ring.at(firstWord);
    // Has to come before decodeTour, which derives each sample's stamp from StartStamp. If no
    // start record stands here, decodeTour returns -1 by the same test.
    if (start.type() == kRecStart)
        setStart(tour, k, start, origin.refDate);

    build.rawWords = decodeTour(ring, k, firstWord, tour);
    tour::CompleteSlot(tour, 0, units);
    tour::edit::CompleteMarks(tour);
    // The recording mode is set only for a tour decoded to its end and a mode byte with a known
    // index; otherwise the field keeps its initial value.
    if (build.rawWords > 0) {
        if (auto mode = modeIndex(k, start.modeByte()))
            tour.RecMode = *mode;
    }
    return build;
}

Status loadTourFromRawFile(const std::string& path, int number, const RawLoadOptions& options,
                           const tour::UserSettings& user, const tour::TUnits& units,
                           tour::TTourData& tour, TourBuild* build, FileStatus* io) {
    MemoryImage image;
    // On failure the caller's tour is still unchanged, as it is for a number out of range below.
    if (Status s = loadRawFile(path, options, image, io); s != Status::Ok)
        return s;
    auto entries = scanTours(image.bytes, image.kind, image.headerDate);
    // Tours are numbered from 1 in the order of the scan; testing for less than 1 first keeps the
    // conversion to an unsigned index valid.
    if (number < 1 || std::size_t(number) > entries.size())
        return Status::NotMine;
    const TourEntry& entry = entries[std::size_t(number) - 1];
    TourBuild b =
        buildTourFromImage(image.bytes, entry.firstWord, originOf(image, entry), user, units, tour);
    // Handed over for a damaged tour too, so the caller can still see the settings error flag.
    if (build)
        *build = b;
    return b.rawWords > 0 ? Status::Ok : Status::Damaged;
}

} // namespace vd::device
