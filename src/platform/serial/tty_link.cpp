/*
 * Runs a tty through one non-blocking descriptor, where fd_ = -1 means closed. openLocked() opens
 * the device and takes its lock, and open() adds the line settings on top; close() undoes both and
 * also serves the destructor and failWith(). The calls that change or use the line check fd_
 * first. System errors are kept in lastError_, from which portStatusText() can word a message,
 * while reading and writing wait in poll() rather than in the tty calls.
 */
#include "platform/serial/tty_link.h"

#include <cerrno>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vd::platform {
namespace {

struct BaudCode {
    int baud;
    speed_t code;
};
// The one list of rates: isSupportedBaud(), open() and setBaud() all look here through
// speedCode(), so a new rate needs only a new entry.
constexpr BaudCode kBauds[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},
                               {9600, B9600},     {19200, B19200},   {38400, B38400},
                               {57600, B57600},   {115200, B115200}, {230400, B230400},
                               {460800, B460800}, {921600, B921600}};

// code is left unset when the rate is unknown, so callers must test the result before using it.
bool speedCode(int baud, speed_t& code) {
    for (const auto& b : kBauds) {
        if (b.baud == baud) {
            code = b.code;
            return true;
        }
    }
    return false;
}

// Modem lines exist on real ports only; on a pseudo-terminal the call fails harmlessly, so only
// a closed line counts as failure.
bool setModemLine(int fd, int line, bool on) {
    if (fd < 0)
        return false;
    ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
    return true;
}

} // namespace

const char* portStatusText(PortStatus s, int err) {
    switch (s) {
    case PortStatus::NotFound:
        return "no such device";
    case PortStatus::InUse:
        // strerror() may reuse its buffer on a later call, so a caller that keeps the text should
        // copy it.
        return isPermissionError(err) ? std::strerror(err) : "in use by another program";
    case PortStatus::BadSettings:
        return "unsupported baud rate";
    case PortStatus::Ok:
    case PortStatus::Failed:
        break;
    }
    return std::strerror(err);
}

std::string errnoName(int err) {
    const char* name = ::strerrorname_np(err);
    return name ? std::string(name) : std::to_string(err);
}

PortStatus portStatusFromErrno(int err) {
    switch (err) {
    case 0:
        return PortStatus::Ok;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return PortStatus::NotFound;
    case EBUSY:
    case EACCES:
    case EPERM:
    // This is what flock() reports under LOCK_NB when another open of the device holds the lock.
    case EWOULDBLOCK:
        return PortStatus::InUse;
    default:
        return PortStatus::Failed;
    }
}

bool isPermissionError(int err) {
    return err == EACCES || err == EPERM;
}

bool isSupportedBaud(int baud) {
    speed_t code;
    return speedCode(baud, code);
}

TtyLink::~TtyLink() {
    close();
}

// Taking errno as an argument saves it before close(), whose own system calls may overwrite it.
PortStatus TtyLink::failWith(int err) {
    lastError_ = err;
    close();
    return portStatusFromErrno(err);
}

PortStatus TtyLink::openLocked(const std::string& path) {
    // A second open is refused without touching the line already held.
    if (fd_ >= 0)
        return PortStatus::Failed;
    if (path.empty())
        return PortStatus::BadSettings;
    // O_NOCTTY keeps the device from becoming the process's controlling terminal. O_NONBLOCK keeps
    // the open from waiting for a carrier and later lets reads and writes return at once.
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, and the lock with
    // it.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        lastError_ = errno;
        return portStatusFromErrno(lastError_);
    }
    // The advisory lock is what other programs honour; TIOCEXCL keeps out plain opens, but not
    // root's, so the lock decides "in use".
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // The line is another program's: close without touching its modem lines or exclusive mode.
        lastError_ = errno;
        ::close(fd_);
        fd_ = -1;
        return portStatusFromErrno(lastError_);
    }
    ::ioctl(fd_, TIOCEXCL);
    lastError_ = 0;
    return PortStatus::Ok;
}

PortStatus TtyLink::open(const std::string& path, int baud) {
    speed_t code;
    // The rate is checked before the device is touched, so an unknown one leaves the port
    // undisturbed.
    if (!speedCode(baud, code))
        return PortStatus::BadSettings;
    if (const PortStatus s = openLocked(path); s != PortStatus::Ok)
        return s;

    // The settings start from the line's present ones. A path that is no tty fails at this first
    // call, and failWith() closes it again.
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0)
        return failWith(errno);
    ::cfmakeraw(&tio);
    // cfmakeraw() leaves stop bits and hardware flow control alone, so what an earlier user set
    // must be cleared here.
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    // CLOCAL ignores the carrier line, which a simple cable may not drive; CREAD turns the
    // receiver on.
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // With both at zero the tty itself never waits for bytes; read() does its waiting in poll().
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, code) != 0 || ::cfsetospeed(&tio, code) != 0)
        return failWith(errno);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0)
        return failWith(errno);
    // Modem lines exist on real ports only; a pseudo-terminal has none, which is fine.
    int dtr = TIOCM_DTR;
    ::ioctl(fd_, TIOCMBIS, &dtr);
    ::tcflush(fd_, TCIOFLUSH);
    return PortStatus::Ok;
}

void TtyLink::close() {
    if (fd_ < 0)
        return;
    // Lowering the lines and lifting exclusive mode need the descriptor, so they come before the
    // close, which also releases the lock. lastError_ is left alone, so a failed open can still be
    // explained afterwards.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool TtyLink::setBaud(int baud) {
    speed_t code;
    termios tio{};
    // Reading the present settings first lets the rate change without disturbing format or flow
    // control.
    if (fd_ < 0 || !speedCode(baud, code) || ::tcgetattr(fd_, &tio) != 0)
        return false;
    if (::cfsetispeed(&tio, code) != 0 || ::cfsetospeed(&tio, code) != 0 ||
        ::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool TtyLink::setFormat(int dataBits, int stopBits, Parity parity) {
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    termios tio{};
    if (fd_ < 0 || dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2) ||
        ::tcgetattr(fd_, &tio) != 0)
        return false;
    // The size is a field of several bits, so the old one must be cleared before the new one is
    // added.
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD);
    // The range check above keeps the index within 0 to 3: 7 data bits pick entry 2, CS7.
    tio.c_cflag |= kSizes[dataBits - 5];
    if (stopBits == 2)
        tio.c_cflag |= CSTOPB;
    // PARENB alone means even parity; PARODD turns it to odd.
    if (parity != Parity::None)
        tio.c_cflag |= PARENB | (parity == Parity::Odd ? PARODD : 0);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool TtyLink::setRtsCtsFlow(bool on) {
    termios tio{};
    if (fd_ < 0 || ::tcgetattr(fd_, &tio) != 0)
        return false;
    if (on)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~CRTSCTS;
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool TtyLink::setDtr(bool on) {
    return setModemLine(fd_, TIOCM_DTR, on);
}

bool TtyLink::setRts(bool on) {
    return setModemLine(fd_, TIOCM_RTS, on);
}

int TtyLink::queuedInput() {
    int n = 0;
    if (fd_ < 0)
        return -1;
    if (::ioctl(fd_, FIONREAD, &n) != 0) {
        lastError_ = errno;
        return -1;
    }
    return n;
}

bool TtyLink::purge(bool input, bool output) {
    if (fd_ < 0)
        return false;
    // With neither queue chosen there is nothing to discard, which counts as success.
    if (!input && !output)
        return true;
    const int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    if (::tcflush(fd_, which) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

PortStatus TtyLink::probe(const std::string& path) {
    TtyLink link;
    // The local link's destructor closes the port again once the status is known.
    return link.openLocked(path);
}

LinkRead TtyLink::read(std::span<std::uint8_t> buf, int timeoutMs) {
    if (fd_ < 0)
        return {0, LinkStatus::Closed};
    pollfd p{fd_, POLLIN, 0};
    // poll() would wait forever on a negative timeout, so it becomes 0, a check without waiting.
    const int ready = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (ready < 0) {
        lastError_ = errno;
        // A signal that interrupts the wait is reported as a timeout, so the caller can simply try
        // again.
        return {0, errno == EINTR ? LinkStatus::Timeout : LinkStatus::Closed};
    }
    if (ready == 0)
        return {0, LinkStatus::Timeout};
    // poll() also wakes for a hang-up or an error, so only this read shows whether there are bytes
    // or the line is gone.
    const ssize_t n = ::read(fd_, buf.data(), buf.size());
    if (n > 0)
        return {std::size_t(n), LinkStatus::Ok};
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return {0, LinkStatus::Timeout};
    // End of file or EIO: the other side hung up or the adapter was pulled.
    lastError_ = n < 0 ? errno : EIO;
    return {0, LinkStatus::Closed};
}

bool TtyLink::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0)
        return false;
    // A line that takes no byte for this long is gone (flow stopped for good or device pulled).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The tty may take only part of the bytes. done moves on by that part, and the next round
        // offers the rest.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        // EAGAIN means the output queue is full and EINTR that a signal came; both lead to another
        // try.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            lastError_ = errno;
            return false;
        }
        if (std::chrono::steady_clock::now() > limit) {
            lastError_ = ETIMEDOUT;
            return false;
        }
        // Waits until the queue has room, but at most 50 ms, so that the time limit is looked at
        // again.
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 50);
    }
    // True means the system has taken all the bytes, not that they have left the line.
    return true;
}

} // namespace vd::platform
