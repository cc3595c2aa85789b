#include "shell/core/tour_source.h"

#include "device/core/tour_decode.h"
#include "device/core/tour_from_image.h"
#include "shell/core/file_kind.h"
#include "tour/files/tour_file.h"

namespace vd::shell {

Status loadTourFromFile(const std::string& path, const TourSource& source, tour::TTourData& tour) {
    switch (fileKind(path)) {
    case FileKind::Tour:
    case FileKind::VxText:
        return tour::loadTourFile(path, tour,
                                  tour::LoadContext{source.units, &source.user, device::decodeRawBlock});
    case FileKind::Raw: {
        device::TourBuild build;
        Status st = device::loadTourFromRawFile(path, source.number, source.raw, source.user,
                                                source.units, tour, &build);
        if (source.iniFormatError) *source.iniFormatError = build.iniFormatError;
        return st;
    }
    case FileKind::Zip:
    case FileKind::None: break;
    }
    return Status::NotMine;
}

} // namespace vd::shell
