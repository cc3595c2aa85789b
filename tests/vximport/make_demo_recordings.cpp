// velodat-demo-vx FOLDER: writes the recordings of the demo VX8.x device that `make run` serves
// with velodat-sim ant: three rides of 45, 70 and 95 minutes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "../vx/recording_builder.h"
#include "common/file_io.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velodat-demo-vx FOLDER\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    const int minutes[] = {45, 70, 95};
    for (int i = 0; i < 3; ++i) {
        const auto bytes = vd::vx::test::ride(minutes[i], i % 2, i);
        const std::string path = std::string(argv[1]) + "/ride" + std::to_string(i) + ".dat";
        if (!vd::writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                  bytes.size()))
                 .ok()) {
            std::fprintf(stderr, "velodat-demo-vx: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
