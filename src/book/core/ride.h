// One ride of the tour book: the figures of the tour's info page, the tour's texts and where
// the ride was found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/core/diary.h"
#include "common/datetime.h"
#include "common/file_io.h"
#include "common/status.h"
#include "tour/tour_data.h"

namespace vd::book {

struct RideSummary {
    DateTime start = 0; // the tour's local clock time; 0 without a date
    int device = 0;     // DeviceType of the tour record
    std::string deviceText; // rides of other devices: "FIT 1/3121", "TCX", "GPX"; else empty
    int durationS = 0;
    int ridingS = 0;
    int dist10m = 0;
    double avgKmh = 0;
    double maxKmh = 0;
    int ascentM = 0;
    int avgPuls = 0;
    int maxPuls = 0;
    int calories = 0;
    int samples = 0;
    std::string title, startPlace, destination, note; // note: lines joined by line feeds
    int damaged = 0; // 1: read from a damaged or cut file, so the figures may fall short
    DiaryFigures diary;
};

RideSummary summaryOf(const tour::TTourData& tour, const RiderHeart& heart);

// The same ride may lie in several files: a memory image downloaded from the device, the tour
// saved from it, a recording in an archive and its converted text file. Those copies share the
// device family, the start to the second and the figures every copy computes from the same
// samples; two different rides never agree in all of them (an undated ride still differs in its
// distance, time or sample count from any other).
std::string rideKey(const RideSummary& r);

// Why a file gave no rides: the reader's status, and for IoError the file fault.
struct Fault {
    Status status = Status::Ok;
    FileFault io = FileFault::None;
    int err = 0;
    bool ok() const { return status == Status::Ok; }
};
std::string faultText(const Fault& f); // English, for the CLI

// A ride as one file holds it. part: empty for a file of one tour, the running number of the
// tour list for a raw-data file, the entry name for an archive.
struct FoundRide {
    std::string part;
    RideSummary summary;
};

// A file's content as the index keeps it.
struct FileRides {
    std::string path;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::uint32_t hash = 0;
    int kind = 0; // shell::FileKind
    std::vector<FoundRide> rides;
    Fault fault; // why the file (or one of its tours) could not be read
};

// One place a ride was found.
struct RideFile {
    std::string path;
    std::string part; // as FoundRide::part
    int kind = 0;     // shell::FileKind of the file
};

// A row of the book: one ride and every file it was found in, sorted by path and part.
struct BookRide {
    RideSummary summary;
    std::vector<RideFile> files;
};

// The file a ride is best opened from: a file of one tour before a tour of a raw-data file
// before an archive entry (which has to be converted first).
const RideFile& preferredFile(const BookRide& ride);

struct Unreadable {
    std::string path;
    Fault fault;
};

} // namespace vd::book
