#include "device/port/port_channel.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <thread>

#include "platform/d2xx/d2xx.h"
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
        // DTR is on after the open; the device's monitor wants RTS off. A pseudo-terminal has no
        // modem lines, which is fine.
        if (s == platform::PortStatus::Ok)
            link_.setRts(false);
        return s;
    }
    bool writeByte(std::uint8_t byte) override {
        return link_.write(std::span<const std::uint8_t>(&byte, 1));
    }
    bool queued(std::size_t& count) override {
        const int n = link_.queuedInput();
        if (n < 0)
            return fail(link_.lastError());
        count = std::size_t(n);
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
        return r.status == LinkStatus::Closed ? fail(link_.lastError()) : true;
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

// The USB cable through the D2XX layer's Win32-style calls.
class D2xxBackend final : public PortChannel::Backend {
public:
    // Opens the device with that description; false with lastError() set when it or any
    // configuration step fails (the handle is closed again then).
    bool open(const std::string& description, int baud) {
        using namespace platform::d2xx;
        handle_ = FT_W32_CreateFile(description.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FT_OPEN_BY_DESCRIPTION,
                                    nullptr);
        if (!handle_) {
            error_ = int(FT_DEVICE_NOT_FOUND);
            return false;
        }
        FTDCB dcb;
        bool ok = FT_W32_GetCommState(handle_, &dcb);
        if (ok) {
            dcb.BaudRate = DWORD(baud);
            dcb.ByteSize = 8;
            dcb.Parity = 0;
            dcb.StopBits = 0;
            dcb.fDtrControl = 1;
            dcb.fRtsControl = 0;
            ok = FT_W32_SetCommState(handle_, &dcb) &&
                 FT_W32_EscapeCommFunction(handle_, SETDTR) &&
                 FT_W32_PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR);
        }
        if (!ok) {
            error_ = int(FT_W32_GetLastError(handle_));
            close();
        }
        return ok;
    }
    bool writeByte(std::uint8_t byte) override {
        platform::d2xx::DWORD n = 0;
        return check(platform::d2xx::FT_W32_WriteFile(handle_, &byte, 1, &n, nullptr) && n == 1);
    }
    bool queued(std::size_t& count) override {
        platform::d2xx::DWORD errors = 0;
        platform::d2xx::FTCOMSTAT stat;
        if (!check(platform::d2xx::FT_W32_ClearCommError(handle_, &errors, &stat)))
            return false;
        count = stat.cbInQue;
        return true;
    }
    bool readOnce(std::uint8_t* buffer, std::size_t count, std::size_t& got) override {
        platform::d2xx::DWORD n = 0;
        const bool ok = platform::d2xx::FT_W32_ReadFile(
            handle_, buffer, platform::d2xx::DWORD(count), &n, nullptr);
        got = n;
        return check(ok);
    }
    void close() override {
        if (handle_)
            platform::d2xx::FT_W32_CloseHandle(handle_);
        handle_ = nullptr;
    }
    int lastError() const override { return error_; }
    int waitFd() const override { return -1; }

private:
    bool check(bool ok) {
        if (!ok)
            error_ = int(platform::d2xx::FT_W32_GetLastError(handle_));
        return ok;
    }

    platform::d2xx::FT_HANDLE handle_ = nullptr;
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

bool PortChannel::openUsb(int baud) {
    if (!platform::d2xx::driverAvailable()) {
        if (env_.driverLoadError)
            env_.driverLoadError();
        lastError_ = int(platform::d2xx::FT_DEVICE_NOT_FOUND);
        return false;
    }
    // The first device in the reader library's order whose description is the cable's; with
    // none, the open below fails on the empty description.
    std::string description;
    if (env_.usbDescriptions)
        for (const std::string& d : env_.usbDescriptions())
            if (platform::isCableDescription(d)) {
                description = d;
                break;
            }
    auto usb = std::make_unique<D2xxBackend>();
    if (!usb->open(description, baud)) {
        lastError_ = usb->lastError();
        return false;
    }
    deviceName_ = description;
    backend_ = std::move(usb);
    return true;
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
    if (count == 0)
        return true;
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
