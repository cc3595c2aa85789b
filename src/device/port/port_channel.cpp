#include "device/port/port_channel.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>

#include "platform/serial/tty_link.h"
#include "platform/serial/usb_serial.h"

namespace vd::device {

namespace {

using Clock = std::chrono::steady_clock;

// "COM12:" -> 12: the characters from the fourth up to the colon; 0 when they are no number.
int portNumberOf(const std::string& name) {
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0)
        return 0;
    const auto colon = name.find(':', 3);
    const char* first = name.data() + 3;
    const char* last = name.data() + (colon == std::string::npos ? name.size() : colon);
    int n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc() && end == last ? n : 0;
}

// Waits a little between two polls of the input queue; a thread that only re-polls would keep a
// core busy for the whole of a slow transfer.
void pauseBetweenPolls(int fd, std::size_t waiting) {
    if (fd >= 0 && waiting == 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 1);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(250));
}

} // namespace

class PortChannel::Backend {
public:
    virtual ~Backend() = default;
    virtual bool writeByte(std::uint8_t byte) = 0;
    // The count of bytes waiting in the input queue; false when the query fails or the line is
    // gone.
    virtual bool queued(std::size_t& count) = 0;
    // One read call of count bytes; got receives how many arrived.
    virtual bool readOnce(std::uint8_t* buffer, std::size_t count, std::size_t& got) = 0;
    virtual void close() = 0;
    virtual int lastError() const = 0;
    // A descriptor that becomes readable when bytes arrive; -1 when the path has none.
    virtual int waitFd() const = 0;
};

namespace {

// A COM port: its tty through the termios line.
class TtyBackend final : public PortChannel::Backend {
public:
    platform::PortStatus open(const std::string& path, int baud) {
        const platform::PortStatus s = link_.open(path, baud);
        if (s != platform::PortStatus::Ok)
            return s;
        // DTR is on after the open; the device's monitor wants RTS off. A pseudo-terminal has no
        // modem lines, which is fine.
        int rts = TIOCM_RTS;
        ::ioctl(link_.fd(), TIOCMBIC, &rts);
        return s;
    }
    bool writeByte(std::uint8_t byte) override {
        return link_.write(std::span<const std::uint8_t>(&byte, 1));
    }
    bool queued(std::size_t& count) override {
        int n = 0;
        if (::ioctl(link_.fd(), FIONREAD, &n) != 0)
            return fail(errno);
        count = std::size_t(std::max(n, 0));
        if (count == 0) {
            // A dropped line reads as an empty queue; the hang-up tells the difference.
            pollfd p{link_.fd(), POLLIN, 0};
            if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
                return fail(EIO);
        }
        return true;
    }
    bool readOnce(std::uint8_t* buffer, std::size_t count, std::size_t& got) override {
        const LinkRead r = link_.read(std::span<std::uint8_t>(buffer, count), 0);
        got = r.count;
        if (r.status == LinkStatus::Closed)
            return fail(link_.lastError());
        return true;
    }
    void close() override { link_.close(); }
    int lastError() const override { return error_ ? error_ : link_.lastError(); }
    int waitFd() const override { return link_.fd(); }

private:
    bool fail(int err) {
        error_ = err;
        return false;
    }

    platform::TtyLink link_;
    int error_ = 0;
};

} // namespace

PortChannel::PortChannel(Environment env) : env_(std::move(env)) {}

PortChannel::~PortChannel() {
    Close();
}

bool PortChannel::IsOpen() const {
    return backend_ != nullptr;
}

bool PortChannel::stopRequested() const {
    return env_.stopRequested && env_.stopRequested();
}

bool PortChannel::OpenCom(const std::string& portName, int baud) {
    if (backend_)
        return false;
    useD2xx_ = portName == kUsbCablePortName;
    deviceName_ = portName;
    lineGone_ = false;
    if (useD2xx_)
        return openUsb(baud);
    const int port = portNumberOf(portName);
    const std::string path = port >= 1 && port <= platform::kPortCount
                                 ? env_.ports.devicePath(port)
                                 : std::string();
    if (path.empty()) {
        lastError_ = ENOENT;
        return false;
    }
    auto tty = std::make_unique<TtyBackend>();
    if (tty->open(path, baud) != platform::PortStatus::Ok) {
        lastError_ = tty->lastError();
        return false;
    }
    backend_ = std::move(tty);
    return true;
}

bool PortChannel::openUsb(int) {
    lastError_ = ENODEV;
    return false;
}

bool PortChannel::PutBuffer(const std::uint8_t* bytes, std::size_t count) {
    if (!backend_)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (stopRequested())
            return false;
        if (!backend_->writeByte(bytes[i])) {
            lastError_ = backend_->lastError();
            return false;
        }
        if (slowMode_)
            std::this_thread::sleep_for(std::chrono::milliseconds(kSlowModePauseMs));
    }
    return true;
}

bool PortChannel::WaitForData(std::size_t wanted, int timeoutMs, std::size_t& available) {
    if (!backend_)
        return false;
    const auto start = Clock::now();
    for (;;) {
        std::size_t n = 0;
        if (!backend_->queued(n)) {
            lastError_ = backend_->lastError();
            lineGone_ = true;
            return false;
        }
        available = n;
        if (n >= wanted)
            return true;
        if (Clock::now() - start > std::chrono::milliseconds(timeoutMs) || stopRequested())
            return false;
        pauseBetweenPolls(backend_->waitFd(), n);
    }
}

bool PortChannel::Read(std::uint8_t* buffer, std::size_t bufferSize, std::size_t count) {
    if (buffer)
        std::memset(buffer, 0, bufferSize);
    if (!backend_ || !buffer || count > bufferSize)
        return false;
    std::size_t got = 0;
    if (!backend_->readOnce(buffer, count, got)) {
        lastError_ = backend_->lastError();
        lineGone_ = true;
        return false;
    }
    return got == count;
}

void PortChannel::Close() {
    if (!backend_)
        return;
    backend_->close();
    backend_.reset();
}

LinkRead PortChannel::read(std::span<std::uint8_t> buf, int timeoutMs) {
    if (!backend_ || lineGone_)
        return {0, LinkStatus::Closed};
    std::size_t waiting = 0;
    if (!WaitForData(1, timeoutMs, waiting))
        return {0, lineGone_ ? LinkStatus::Closed : LinkStatus::Timeout};
    const std::size_t n = std::min(waiting, buf.size());
    if (!Read(buf.data(), buf.size(), n))
        return {0, lineGone_ ? LinkStatus::Closed : LinkStatus::Timeout};
    return {n, LinkStatus::Ok};
}

bool PortChannel::write(std::span<const std::uint8_t> bytes) {
    return PutBuffer(bytes);
}

} // namespace vd::device
