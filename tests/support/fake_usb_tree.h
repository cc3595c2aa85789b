// A fake sysfs tree and /dev folder whose USB serial adapters are pseudo-terminals: the tree is
// named to the platform layer through VELODAT_SYSFS_ROOT and VELODAT_DEV_ROOT while it lives.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vd::test {

// Reads n bytes from the device side of a line; fewer when nothing comes for 2 s.
inline std::string readSome(int fd, std::size_t n) {
    std::string got;
    while (got.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            break;
        char buf[64];
        const ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - got.size()));
        if (r <= 0)
            break;
        got.append(buf, std::size_t(r));
    }
    return got;
}

class FakeUsbTree {
public:
    explicit FakeUsbTree(const std::string& name)
        : root_(std::filesystem::temp_directory_path() /
                (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "sys/class/tty");
        std::filesystem::create_directories(root_ / "dev");
        ::setenv("VELODAT_SYSFS_ROOT", (root_ / "sys").c_str(), 1);
        ::setenv("VELODAT_DEV_ROOT", (root_ / "dev").c_str(), 1);
    }
    ~FakeUsbTree() {
        for (int fd : masters_)
            ::close(fd);
        ::unsetenv("VELODAT_SYSFS_ROOT");
        ::unsetenv("VELODAT_DEV_ROOT");
        std::filesystem::remove_all(root_);
    }
    FakeUsbTree(const FakeUsbTree&) = delete;
    FakeUsbTree& operator=(const FakeUsbTree&) = delete;

    // A USB serial adapter (tty "ttyUSB0", USB device folder "usb1/1-1", product text) whose
    // tty is a pseudo-terminal; returns the device side, or -1 when no pseudo-terminal is left.
    int addDevice(const std::string& tty, const std::string& usb, const std::string& product) {
        namespace fs = std::filesystem;
        const fs::path dev = root_ / "sys/devices" / usb;
        fs::create_directories(dev / "if0" / tty);
        std::ofstream(dev / "product") << product << "\n";
        fs::create_directories(root_ / "sys/class/tty" / tty);
        fs::create_directory_symlink(dev / "if0" / tty, root_ / "sys/class/tty" / tty / "device");
        int master = -1, slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            return -1;
        fs::create_symlink(::ttyname(slave), root_ / "dev" / tty);
        ::close(slave);
        masters_.push_back(master);
        return master;
    }
    const std::filesystem::path& root() const { return root_; }
    // The device sides in the order of addDevice.
    const std::vector<int>& masters() const { return masters_; }

private:
    std::filesystem::path root_;
    std::vector<int> masters_;
};

} // namespace vd::test
