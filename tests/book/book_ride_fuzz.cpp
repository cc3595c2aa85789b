// Any bytes as a file below a tour-book folder: recognised, decoded into rides or refused with a
// reason, never a crash. The file goes through the same path as a file found by the index.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "book/core/ride_reader.h"
#include "common/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/book_ride_fuzz." + std::to_string(::getpid());
    static const struct Cleanup {
        ~Cleanup() { std::remove(path.c_str()); }
    } cleanup;
    vd::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    static const vd::book::ReadOptions options;
    vd::book::FileRides out;
    vd::book::readRides(path, options, std::nullopt, out);
    for (const vd::book::FoundRide& r : out.rides)
        (void)vd::book::rideKey(r.summary);
    return 0;
}
