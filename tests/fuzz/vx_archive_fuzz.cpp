// Opens any bytes as a raw-data archive and builds its tour list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vx/core/archive.h"
#include "vx/core/vx_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<vd::vx::ZipArchive> archive;
    if (vd::vx::ZipArchive::openBytes(std::span(data, size), archive) != vd::Status::Ok) return 0;
    vd::vx::tourList(*archive);
    return 0;
}
