// Reads any bytes as a VX recording and converts it into a text file and a tour-list line.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vx/core/conversion.h"
#include "vx/core/recording.h"
#include "vx/core/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vd::vx::VxRecording rec;
    if (vd::vx::readRecording(std::span(data, size), rec) != vd::Status::Ok) return 0;
    vd::vx::VxTour tour = vd::vx::convertRecording(rec);
    vd::vx::textFileContent(tour);
    vd::vx::tourListLine("fuzz.dat", tour);
    return 0;
}
