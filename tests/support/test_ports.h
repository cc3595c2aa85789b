// Serial ports for tests: a pseudo-terminal pair whose master side plays the device, and a path
// that refuses an open for lack of rights.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vd::test {

struct Pty {
    Pty() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0)
            path = ::ttyname(slave);
    }
    ~Pty() {
        ::close(slave);
        ::close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    int master = -1;
    int slave = -1;
    std::string path; // what the host opens
};

inline bool refusesOpen(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES;
}

// A path whose open fails for lack of rights: the pty without any permission bits, or for root
// (whom modes do not stop) a read-only kernel attribute; empty when neither works here.
inline std::string unopenablePath(const Pty& pty) {
    if (::chmod(pty.path.c_str(), 0) == 0 && refusesOpen(pty.path))
        return pty.path;
    ::chmod(pty.path.c_str(), 0620);
    const std::string attribute = "/sys/kernel/uevent_seqnum";
    return refusesOpen(attribute) ? attribute : std::string();
}

} // namespace vd::test
