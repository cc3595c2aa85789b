/*
 * Loads one tour by finding the file's kind from its content and handing the path or the bytes to
 * the matching reader. The optional pointers in TourSource carry details back to the caller, and
 * which of them are filled depends on the branch taken.
 */
#include "shell/core/tour_source.h"

#include "device/core/tour_decode.h"
#include "device/core/tour_from_image.h"
#include "shell/core/file_kind.h"
#include "tour/files/foreign_ride.h"
#include "tour/files/tour_file.h"

namespace vd::shell {

Status loadTourFromFile(const std::string& path, const TourSource& source, tour::TTourData& tour) {
    FileStatus read;
    // Looks only at the start of the file; each reader below reads the file again for itself.
    const FileKind kind = fileKind(path, &read);
    switch (kind) {
    case FileKind::Tour:
    case FileKind::VxText: {
        tour::LoadContext ctx{source.units, &source.user, device::decodeRawBlock};
        ctx.damage = source.damage;
        return tour::loadTourFile(path, tour, ctx, source.io);
    }
    case FileKind::Raw: {
        device::TourBuild build;
        Status st = device::loadTourFromRawFile(path, source.number, source.raw, source.user,
                                                source.units, tour, &build, source.io);
        // Passed on whatever the status is, so the caller can get it with a failed load too.
        if (source.iniFormatError) *source.iniFormatError = build.iniFormatError;
        return st;
    }
    case FileKind::Fit:
    case FileKind::Tcx:
    case FileKind::Gpx: {
        std::vector<std::uint8_t> bytes;
        read = readFile(path, tour::kMaxRideFileBytes, bytes);
        if (source.io)
            *source.io = read;
        if (!read.ok()) {
            // The caller's previous tour must not survive a failed read, so the record is emptied
            // and keeps only the path.
            tour = tour::TTourData{};
            tour.FileName = path;
            return Status::IoError;
        }
        const TimeZone zone = source.zone ? *source.zone : TimeZone::system();
        const tour::RideFormat format = kind == FileKind::Fit   ? tour::RideFormat::Fit
                                        : kind == FileKind::Tcx ? tour::RideFormat::Tcx
                                                                : tour::RideFormat::Gpx;
        const tour::RideReadResult r = tour::loadRide(format, bytes, tour, zone, source.units,
                                                      &source.user, source.deviceText);
        // loadRide gets bytes and no path, so the name is set here, after a failure as well.
        tour.FileName = path;
        if (source.damage)
            *source.damage = r.why;
        return r.status;
    }
    case FileKind::Zip:
    case FileKind::None: break;
    }
    if (source.io)
        *source.io = read;
    // None also stands for a file that could not be read, so the read status decides between the
    // two results.
    return read.ok() ? Status::NotMine : Status::IoError;
}

} // namespace vd::shell
