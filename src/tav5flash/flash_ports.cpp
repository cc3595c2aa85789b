/*
 * Opens, configures and closes the two kinds of line a flash session can use, and words the reason
 * when opening fails. Each open() first closes the line and clears the old failure, then records
 * the kind and details of a new one, which englishText() turns into a sentence on request. The COM
 * port leaves its bytes to the tty link, while the USB port is its own link and polls the driver's
 * queue.
 */
#include "tav5flash/flash_ports.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "tav5flash/core/bootloader.h"

namespace vd::tav5flash {

namespace {

using namespace vd::platform::d2xx;

constexpr DWORD kCommandTimeoutMs = 2000;
constexpr DWORD kFlashTimeoutMs = 5000;
constexpr std::uint8_t kXon = 0x11;
constexpr std::uint8_t kXoff = 0x13;

} // namespace

int flashBaud(int baud) {
    return baud == 9600 ? 9600 : 4800;
}

std::string comPortName(int port) {
    return "COM" + std::to_string(port >= 1 && port <= platform::kPortCount ? port : 1);
}

// With no failure recorded the text is empty. The status and errno are used only for a tty that
// did not open.
std::string englishText(const PortOpenFailure& f) {
    using Kind = PortOpenFailure::Kind;
    switch (f.kind) {
    case Kind::None:
        break;
    case Kind::NoPath:
        return f.name + ": no device is set for this port";
    case Kind::Port:
        return f.name + " (" + f.path + "): " + platform::portStatusText(f.status, f.err);
    case Kind::NoCable:
        return "USB: no cable with a known description is plugged in";
    case Kind::CableClosed:
        return "USB \"" + f.name + "\": the device cannot be opened";
    case Kind::CableSettings:
        return "USB \"" + f.name + "\": the device does not take its settings";
    }
    return {};
}

ComFlashPort::ComFlashPort(int port, int baud, platform::PortTable table)
    : port_(port >= 1 && port <= platform::kPortCount ? port : 1), baud_(flashBaud(baud)),
      table_(std::move(table)) {}

bool ComFlashPort::open() {
    // Opening always closes first.
    line_.close();
    failure_ = {};
    failure_.name = comPortName(port_);
    failure_.path = table_.devicePath(port_);
    // Checked before opening, so that a port without a device is reported as such and not as a
    // failed open.
    if (failure_.path.empty()) {
        failure_.kind = PortOpenFailure::Kind::NoPath;
        return false;
    }
    if (const auto s = line_.open(failure_.path, baud_); s != platform::PortStatus::Ok) {
        failure_.kind = PortOpenFailure::Kind::Port;
        failure_.status = s;
        failure_.err = line_.lastError();
        return false;
    }
    line_.setRts(false);
    return true;
}

void ComFlashPort::close() {
    line_.close();
}

// The driver is held by reference and used by the destructor through close(), so it must outlive
// this port.
UsbFlashPort::UsbFlashPort(FtdiBinding& driver, std::string description, int baud)
    : driver_(driver), description_(std::move(description)), baud_(flashBaud(baud)) {}

UsbFlashPort::~UsbFlashPort() {
    close();
}

bool UsbFlashPort::open() {
    close();
    failure_ = {};
    failure_.name = description_;
    FT_HANDLE handle = nullptr;
    if (driver_.openEx(description_, handle) != FT_OK) {
        // An empty description means the cable was searched for, so the failure reads as no cable
        // found; with a description, that one device could not be opened.
        failure_.kind = description_.empty() ? PortOpenFailure::Kind::NoCable
                                             : PortOpenFailure::Kind::CableClosed;
        return false;
    }
    handle_ = handle;
    // The device counts as open only when its queue can be asked.
    DWORD queued = 0;
    // A device that fails either check is closed again, so isOpen() is true after open() only for
    // a fully configured cable.
    if (driver_.getQueueStatus(handle_, queued) != FT_OK || !configure()) {
        failure_.kind = PortOpenFailure::Kind::CableSettings;
        close();
        return false;
    }
    return true;
}

// Stops at the first driver call that fails; the later settings are then not attempted.
bool UsbFlashPort::configure() {
    return driver_.resetDevice(handle_) == FT_OK &&
           driver_.setBaudRate(handle_, DWORD(baud_)) == FT_OK &&
           driver_.setDataCharacteristics(handle_, FT_BITS_8, FT_STOP_BITS_1, FT_PARITY_NONE) ==
               FT_OK &&
           driver_.setFlowControl(handle_, FT_FLOW_NONE, kXon, kXoff) == FT_OK &&
           driver_.setRts(handle_) == FT_OK && driver_.setDtr(handle_) == FT_OK &&
           driver_.setTimeouts(handle_, kCommandTimeoutMs, kCommandTimeoutMs) == FT_OK;
}

void UsbFlashPort::close() {
    if (!handle_)
        return;
    driver_.close(handle_);
    handle_ = nullptr;
}

// The error box setting belongs to the driver and is changed even with no open handle; the
// timeouts need one. Page writes match no case and keep the 2000 ms set for the init buffer.
void UsbFlashPort::commandStarts(std::uint8_t command) {
    if (command == kCmdPing)
        driver_.setErrorBoxes(true);
    else if (command == kCmdInitBuffer)
        driver_.setErrorBoxes(false);
    if (!handle_)
        return;
    if (command == kCmdPing || command == kCmdInitBuffer)
        driver_.setTimeouts(handle_, kCommandTimeoutMs, kCommandTimeoutMs);
    else if (command == kCmdFlash)
        driver_.setTimeouts(handle_, kFlashTimeoutMs, kFlashTimeoutMs);
}

LinkRead UsbFlashPort::read(std::span<std::uint8_t> buf, int timeoutMs) {
    using clock = std::chrono::steady_clock;
    // A negative timeout counts as zero. The queue is still asked once before the time is checked,
    // so bytes already waiting are returned even then.
    const auto until = clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        DWORD queued = 0;
        if (!handle_ || driver_.getQueueStatus(handle_, queued) != FT_OK)
            return {0, LinkStatus::Closed};
        if (queued > 0) {
            DWORD got = 0;
            // Asks for no more than is already queued, so the driver has no need to wait for
            // further bytes; what does not fit in buf is left for the next read.
            const DWORD want = DWORD(std::min<std::size_t>(queued, buf.size()));
            if (driver_.read(handle_, buf.data(), want, got) != FT_OK)
                return {0, LinkStatus::Closed};
            return {got, got > 0 ? LinkStatus::Ok : LinkStatus::Timeout};
        }
        if (clock::now() >= until)
            return {0, LinkStatus::Timeout};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A partly written frame counts as a failure, which the session treats as a lost line.
bool UsbFlashPort::write(std::span<const std::uint8_t> bytes) {
    DWORD written = 0;
    return handle_ &&
           driver_.write(handle_, bytes.data(), DWORD(bytes.size()), written) == FT_OK &&
           written == bytes.size();
}

} // namespace vd::tav5flash
