#include "book/core/ride_reader.h"

#include <zlib.h>

#include <memory>
#include <span>

#include "device/core/memory_image.h"
#include "device/core/tour_decode.h"
#include "device/core/tour_from_image.h"
#include "device/core/tour_scan.h"
#include "shell/core/file_kind.h"
#include "tour/device_codes.h"
#include "tour/files/foreign_ride.h"
#include "tour/files/tour_file.h"
#include "vx/core/archive.h"
#include "vx/core/conversion.h"
#include "vx/core/text_file.h"
#include "vx/core/vx_files.h"

namespace vd::book {
namespace {

using shell::FileKind;

Fault ioFault(const FileStatus& st) {
    return Fault{Status::IoError, st.fault, st.err};
}

std::size_t maxBytesOf(FileKind kind) {
    switch (kind) {
    case FileKind::Raw: return device::kMaxRawFileBytes;
    case FileKind::Zip: return vx::kMaxArchiveBytes;
    case FileKind::Fit:
    case FileKind::Tcx:
    case FileKind::Gpx: return tour::kMaxRideFileBytes;
    default: return tour::kMaxTourFileBytes;
    }
}

// A tour file that is damaged still shows what it holds, as the tour window does; the fault is
// listed beside it.
void addTour(std::span<const std::uint8_t> bytes, const std::string& part,
             const ReadOptions& o, FileRides& out) {
    tour::TTourData tour;
    const Status s =
        tour::loadTourFile(bytes, tour, tour::LoadContext{o.units, &o.user, device::decodeRawBlock});
    if (s != Status::Ok && out.fault.ok())
        out.fault = Fault{s};
    if (s == Status::Ok || (s == Status::Damaged && tour.SampleCount(0) > 0)) {
        out.rides.push_back(FoundRide{part, summaryOf(tour, riderHeartOf(o.user))});
        out.rides.back().summary.damaged = s != Status::Ok;
    }
}

// A ride of another device; the zone is the computer's, as the tour window's when it opens it.
void addForeignRide(std::span<const std::uint8_t> bytes, FileKind kind, const ReadOptions& o,
                    FileRides& out) {
    const tour::RideFormat format = kind == FileKind::Fit   ? tour::RideFormat::Fit
                                    : kind == FileKind::Tcx ? tour::RideFormat::Tcx
                                                            : tour::RideFormat::Gpx;
    tour::TTourData tour;
    std::string device;
    const tour::RideReadResult r =
        tour::loadRide(format, bytes, tour, o.zone ? *o.zone : TimeZone::system(), o.units,
                       &o.user, &device);
    if (r.status != Status::Ok)
        out.fault = Fault{r.status};
    if (tour.SampleCount(0) > 0) {
        FoundRide ride{{}, summaryOf(tour, riderHeartOf(o.user))};
        ride.summary.damaged = r.status != Status::Ok;
        // Our own FIT exports name the tour's device family, which the book shows as it is.
        if (tour.DeviceType == tour::kFamilyOther)
            ride.summary.deviceText = device;
        out.rides.push_back(std::move(ride));
    }
}

void addRawTours(const std::string& path, const ReadOptions& o, FileRides& out) {
    device::MemoryImage image;
    FileStatus io;
    if (Status s = device::loadRawFile(path, o.raw, image, &io); s != Status::Ok) {
        out.fault = s == Status::IoError ? ioFault(io) : Fault{s};
        return;
    }
    const auto entries = device::scanTours(image.bytes, image.kind, image.headerDate);
    for (const device::TourEntry& e : entries) {
        tour::TTourData tour;
        const device::TourBuild b = device::buildTourFromImage(
            image.bytes, e.firstWord, device::originOf(image, e), o.user, o.units, tour);
        if (b.rawWords > 0)
            out.rides.push_back(FoundRide{std::to_string(e.number), summaryOf(tour, riderHeartOf(o.user))});
        else if (out.fault.ok())
            out.fault = Fault{Status::Damaged};
    }
}

void addArchiveTours(std::span<const std::uint8_t> bytes, const ReadOptions& o, FileRides& out) {
    std::unique_ptr<vx::ZipArchive> archive;
    // The file starts like an archive, so one that cannot be opened is a damaged archive.
    if (Status s = vx::ZipArchive::openBytes(bytes, archive); s != Status::Ok) {
        out.fault = Fault{s == Status::NotMine ? Status::Damaged : s};
        return;
    }
    vx::forEachRecording(*archive, [&](const vx::ArchiveEntry& e, const vx::VxRecording* rec) {
        if (!rec) {
            if (out.fault.ok())
                out.fault = Fault{Status::Damaged};
            return;
        }
        const std::string text = vx::textFileContent(vx::convertRecording(*rec));
        addTour({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, e.name, o, out);
    });
}

// The names the program gives its tour files and archives; a file so named is meant to be one.
bool hasOwnExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".tur" || ext == ".daz";
}

} // namespace

bool readRides(const std::string& path, const ReadOptions& o,
               std::optional<std::uint32_t> knownHash, FileRides& out) {
    out.rides.clear();
    out.fault = {};
    std::vector<std::uint8_t> bytes;
    FileStatus st = readFile(path, shell::kKindHeadMax, bytes, ReadPart::Head);
    if (st.ok()) {
        out.kind = int(shell::fileKindOf(bytes));
        if (out.kind != int(FileKind::None))
            st = readFile(path, maxBytesOf(FileKind(out.kind)), bytes);
    }
    if (!st.ok()) {
        out.kind = int(FileKind::None);
        out.hash = 0;
        out.fault = ioFault(st);
        return false;
    }
    out.hash = std::uint32_t(crc32(0, bytes.data(), uInt(bytes.size())));
    // A raw-data file's tours take their year from the file's date, which may have moved.
    if (knownHash && *knownHash == out.hash && FileKind(out.kind) != FileKind::Raw)
        return true;
    switch (FileKind(out.kind)) {
    case FileKind::Tour:
    case FileKind::VxText: addTour(bytes, {}, o, out); break;
    case FileKind::Raw: addRawTours(path, o, out); break;
    case FileKind::Zip: addArchiveTours(bytes, o, out); break;
    case FileKind::Fit:
    case FileKind::Tcx:
    case FileKind::Gpx: addForeignRide(bytes, FileKind(out.kind), o, out); break;
    case FileKind::None:
        // Named as the program names its own files but holding none: say so, not pass it over.
        if (hasOwnExtension(path))
            out.fault = Fault{Status::NotMine};
        break;
    }
    return false;
}

} // namespace vd::book
