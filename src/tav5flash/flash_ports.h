// The two lines the flasher talks over: a COM port (a tty from the port table) and the USB cable
// (through the driver binding). Both are set to 8 data bits, no parity, one stop bit, no flow
// control, at 4800 or 9600 baud.
#pragma once

#include <string>

#include "platform/serial/port_table.h"
#include "platform/serial/tty_link.h"
#include "tav5flash/core/flash_session.h"
#include "tav5flash/ftdi_binding.h"

namespace vd::tav5flash {

// 4800 and 9600 are the bootloader's rates; any other value runs at 4800.
int flashBaud(int baud);

// "COM" + the port number; "COM1" for a number that names no port.
std::string comPortName(int port);

// Why a line did not open, kept apart from its words: the command line says it in English, the
// window in its own language.
struct PortOpenFailure {
    enum class Kind { None, NoPath, Port, NoCable, CableClosed, CableSettings };
    Kind kind = Kind::None;
    std::string name; // "COM3", or the cable's description
    std::string path; // the port's tty (Port)
    platform::PortStatus status = platform::PortStatus::Ok;
    int err = 0;      // errno of the failed open (Port)
};

// The English reason, as errorText() gives it.
std::string englishText(const PortOpenFailure& f);

class ComFlashPort : public FlashPort {
public:
    ComFlashPort(int port, int baud, platform::PortTable table);

    bool open() override;
    void close() override;
    bool isOpen() const override { return line_.isOpen(); }
    ByteLink& link() override { return line_; }
    std::string errorText() const override { return englishText(failure_); }
    const PortOpenFailure& failure() const { return failure_; }

private:
    int port_;
    int baud_;
    platform::PortTable table_;
    platform::TtyLink line_;
    PortOpenFailure failure_;
};

// The cable found by its description; read() waits for queued bytes without blocking the
// caller past its time limit, and a failing driver call reads as a line that is gone.
class UsbFlashPort : public FlashPort, public ByteLink {
public:
    UsbFlashPort(FtdiBinding& driver, std::string description, int baud);
    ~UsbFlashPort() override;

    bool open() override;
    void close() override;
    bool isOpen() const override { return handle_ != nullptr; }
    ByteLink& link() override { return *this; }
    std::string errorText() const override { return englishText(failure_); }
    const PortOpenFailure& failure() const { return failure_; }
    // Error boxes go on with each ping and off from the first init buffer; the read timeout is
    // 2000 ms before ping and init buffer, 5000 ms before flash.
    void commandStarts(std::uint8_t command) override;

    LinkRead read(std::span<std::uint8_t> buf, int timeoutMs) override;
    bool write(std::span<const std::uint8_t> bytes) override;

private:
    bool configure();

    FtdiBinding& driver_;
    std::string description_;
    int baud_;
    d2xx::FT_HANDLE handle_ = nullptr;
    PortOpenFailure failure_;
};

} // namespace vd::tav5flash
