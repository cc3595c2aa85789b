#include "shell/core/tour_source.h"

#include "device/core/tour_decode.h"
#include "device/core/tour_from_image.h"
#include "shell/core/file_kind.h"
#include "tour/files/tour_file.h"

namespace vd::shell {

Status loadTourFromFile(const std::string& path, const TourSource& source, tour::TTourData& tour) {
    FileStatus read;
    switch (fileKind(path, &read)) {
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
        if (source.iniFormatError) *source.iniFormatError = build.iniFormatError;
        return st;
    }
    case FileKind::Zip:
    case FileKind::None: break;
    }
    if (source.io)
        *source.io = read;
    return read.ok() ? Status::NotMine : Status::IoError;
}

} // namespace vd::shell
