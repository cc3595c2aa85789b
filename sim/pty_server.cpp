/*
 * Plays the device end of a serial line on the master side of a pseudo-terminal. Opening keeps the
 * master descriptor and the slave's path; reading polls the master, and sending writes to it at
 * baud pace. hostSeen_ ties the calls together: the first bytes read set it, and from then on a
 * missing far end means HostGone instead of Idle, until awaitNextHost clears it.
 */
#include "pty_server.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace vd::sim {

PtyServer::~PtyServer() {
    hangUp();
}

bool PtyServer::open(int baud) {
    termios raw{};
    ::cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, &raw, nullptr) != 0)
        return false;
    // ttyname needs the slave descriptor, so the path is taken and copied before the slave is
    // closed.
    const char* name = ::ttyname(slave);
    path_ = name ? name : "";
    // Only the host holds the far end, so its closing shows here as a hang-up.
    ::close(slave);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    baud_ = baud;
    return !path_.empty();
}

bool PtyServer::openAndAnnounce(int baud) {
    if (!open(baud)) {
        std::fprintf(stderr, "cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return false;
    }
    std::printf("%s\n", path_.c_str());
    std::fflush(stdout);
    return true;
}

PtyServer::Wait PtyServer::read(std::vector<std::uint8_t>& out, int timeoutMs) {
    if (master_ < 0)
        return Wait::HostGone;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return Wait::Idle;
    std::uint8_t buf[1024];
    const ssize_t n = (p.revents & POLLIN) ? ::read(master_, buf, sizeof buf) : -1;
    if (n > 0) {
        hostSeen_ = true;
        out.insert(out.end(), buf, buf + n);
        return Wait::Data;
    }
    // No far end open: before the host came that means waiting, afterwards it has left.
    if (hostSeen_)
        return Wait::HostGone;
    // With the far end closed, poll reports a hang-up at once instead of waiting, so without this
    // pause a caller's loop would spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 20)));
    return Wait::Idle;
}

bool PtyServer::send(std::span<const std::uint8_t> bytes) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    // In microseconds: about 1042 at 9600 baud. A baud of 0 turns pacing off.
    const double byteUs = baud_ > 0 ? 10e6 / baud_ : 0;
    constexpr std::size_t kChunk = 16;
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t n = std::min(kChunk, bytes.size() - done);
        const ssize_t w = ::write(master_, bytes.data() + done, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += std::size_t(w);
        // Counted from start, not from the last chunk, so oversleeping does not add up: 32 bytes
        // at 9600 baud end about 33.3 ms after start.
        std::this_thread::sleep_until(start +
                                      std::chrono::microseconds(std::int64_t(done * byteUs)));
    }
    return true;
}

void PtyServer::hangUp() {
    if (master_ < 0)
        return;
    ::close(master_);
    master_ = -1;
}

} // namespace vd::sim
