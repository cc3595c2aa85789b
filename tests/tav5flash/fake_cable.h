// A sysfs tree with USB serial adapters whose ttys are links to given terminals (for example a
// simulator's pseudo-terminal); the driver layer finds them through VELODAT_SYSFS_ROOT and
// VELODAT_DEV_ROOT while the object lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vd::test {

class FakeCables {
public:
    explicit FakeCables(std::filesystem::path root) : root_(std::move(root)) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "sys/class/tty");
        std::filesystem::create_directories(root_ / "dev");
        ::setenv("VELODAT_SYSFS_ROOT", (root_ / "sys").c_str(), 1);
        ::setenv("VELODAT_DEV_ROOT", (root_ / "dev").c_str(), 1);
    }
    ~FakeCables() {
        ::unsetenv("VELODAT_SYSFS_ROOT");
        ::unsetenv("VELODAT_DEV_ROOT");
        std::filesystem::remove_all(root_);
    }
    FakeCables(const FakeCables&) = delete;
    FakeCables& operator=(const FakeCables&) = delete;

    // Adds adapter ttyUSB<n> with the USB product text, its tty a link to terminal.
    void add(int n, const std::string& product, const std::string& terminal) {
        namespace fs = std::filesystem;
        const std::string tty = "ttyUSB" + std::to_string(n);
        const fs::path dev = root_ / "sys/devices/usb1" / ("1-" + std::to_string(n + 1));
        fs::create_directories(dev / "if0" / tty);
        std::ofstream(dev / "product") << product << "\n";
        fs::create_directories(root_ / "sys/class/tty" / tty);
        fs::create_directory_symlink(dev / "if0" / tty, root_ / "sys/class/tty" / tty / "device");
        fs::create_symlink(terminal, root_ / "dev" / tty);
    }

private:
    std::filesystem::path root_;
};

} // namespace vd::test
