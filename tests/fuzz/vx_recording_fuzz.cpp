// Reads any bytes as a VX recording, whole or cut short, and converts it into a text file and a
// tour-list line.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vx/core/conversion.h"
#include "vx/core/recording.h"
#include "vx/core/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vd::vx::VxRecording rec;
    // A recording cut short is refused only by the conversion; the tour list still reads it.
    vd::vx::Truncation cut;
    const vd::Status s = vd::vx::readWholeRecording(std::span(data, size), rec, &cut);
    const bool cutShort = s == vd::Status::Damaged && cut.announcedBytes > 0;
    if (cutShort && cut.heldBytes >= cut.announcedBytes) __builtin_trap();
    if (s != vd::Status::Ok && !cutShort) return 0;
    vd::vx::VxTour tour = vd::vx::convertRecording(rec);
    vd::vx::textFileContent(tour);
    vd::vx::tourListLine("fuzz.dat", tour);
    return 0;
}
