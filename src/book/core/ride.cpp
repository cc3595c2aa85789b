/*
 * Turns a decoded tour into the flat summary the book shows, and works on the results: a text key
 * under which copies of one ride meet, the choice of the file to open, and English words for a
 * fault.
 */
#include "book/core/ride.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/core/file_kind.h"
#include "tour/eval/info_values.h"

namespace vd::book {

// Leaves deviceText and damaged at their defaults; the reader sets them afterwards.
RideSummary summaryOf(const tour::TTourData& tour, const RiderHeart& heart) {
    const tour::InfoFigures f = tour::InfoPageFigures(tour);
    RideSummary r;
    r.start = tour.RecStart;
    r.device = tour.DeviceType;
    r.durationS = f.totalTimeS;
    r.ridingS = f.runTimeS;
    r.dist10m = f.dist10m;
    r.avgKmh = f.avgKmh;
    r.maxKmh = f.maxKmh;
    r.ascentM = f.upAltiM;
    r.avgPuls = f.avgPuls;
    r.maxPuls = f.maxPuls;
    r.calories = f.calories;
    r.samples = tour.SampleCount(0);
    r.title = tour.Texts.Title;
    r.startPlace = tour.Texts.StartPlace;
    r.destination = tour.Texts.Destination;
    for (const std::string& line : tour.Texts.Note) {
        if (!r.note.empty())
            r.note += '\n';
        r.note += line;
    }
    r.diary = diaryFiguresOf(tour, heart);
    return r;
}

std::string rideKey(const RideSummary& r) {
    // Whole seconds: the date-time is a double, and files keep it with different precision.
    const long long startS = std::llround(r.start * 86400.0);
    char key[96];
    std::snprintf(key, sizeof key, "%d|%lld|%d|%d|%d|%d", r.device, startS, r.durationS,
                  r.ridingS, r.dist10m, r.samples);
    return key;
}

const RideFile& preferredFile(const BookRide& ride) {
    auto rank = [](const RideFile& f) {
        return f.kind == int(shell::FileKind::Zip) ? 2 : f.kind == int(shell::FileKind::Raw) ? 1 : 0;
    };
    // Among equal ranks min_element takes the first, so the order of files decides. The list must
    // not be empty, as the result is dereferenced.
    return *std::min_element(ride.files.begin(), ride.files.end(),
                             [&](const RideFile& a, const RideFile& b) { return rank(a) < rank(b); });
}

std::string faultText(const Fault& f) {
    if (f.status == Status::NotMine)
        return "not a tour file";
    return f.status == Status::IoError ? fileFaultText(FileStatus{f.io, f.err, {}})
                                       : statusText(f.status);
}

} // namespace vd::book
