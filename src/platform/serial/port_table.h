// Port numbers and the device paths behind them.
//
// Users and settings name ports by number: 1 to 30 for the serial ports (shown as "COM1:" to
// "COM30:"), -1 for the USB cable. By default the numbers map to the usual Linux ttys:
//   1 .. 10  ->  /dev/ttyS0   .. /dev/ttyS9
//  11 .. 20  ->  /dev/ttyUSB0 .. /dev/ttyUSB9
//  21 .. 30  ->  /dev/ttyACM0 .. /dev/ttyACM9
//  -1        ->  the first USB serial tty whose product description is the cable's (usb_serial.h)
// Each entry can be set in the settings file, section "PORTS", keys "COM1" .. "COM30" and "USB";
// that is also how a port is pointed at a pseudo-terminal.
#pragma once

#include <functional>
#include <string>

namespace vd::platform {

inline constexpr int kUsbCablePort = -1;
inline constexpr int kPortCount = 30;
inline constexpr const char* kPortSection = "PORTS";

class PortTable {
public:
    // The path set for a port number in the settings, or an empty text when none is set.
    using Overrides = std::function<std::string(int port)>;

    explicit PortTable(Overrides overrides = {}) : overrides_(std::move(overrides)) {}

    // The device path of a port number; empty for a number outside 1..30 and -1, and for -1 when
    // no cable is plugged in.
    std::string devicePath(int port) const;

    static bool isPortNumber(int port) {
        return port == kUsbCablePort || (port >= 1 && port <= kPortCount);
    }
    // "COM1:" .. "COM30:", "USB" for the cable; empty for other numbers.
    static std::string displayName(int port);
    // The settings key of a port number ("COM7", "USB"); empty for other numbers.
    static std::string settingsKey(int port);
    // The path a serial port number has without a setting; empty for other numbers and for -1.
    static std::string defaultPath(int port);

private:
    Overrides overrides_;
};

} // namespace vd::platform
