// velodat-demo-image OUT.dat: writes the memory of the demo TAV5 that `make run` serves with
// velodat-sim, as a raw-data file in the TAV5 layout.
#include <cstdio>

#include "demo_image.h"
#include "device/core/raw_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velodat-demo-image OUT.dat\n");
        return 2;
    }
    vd::device::MemoryImage image;
    image.bytes = vd::device::test::demoTav5Image();
    image.kind = vd::device::DeviceKind{3, 0};
    if (vd::device::saveRawFile(argv[1], image) != vd::Status::Ok) {
        std::fprintf(stderr, "velodat-demo-image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
