// The line to the TAV5: a serial port by number, or the USB cable found by its description.
#pragma once

#include <string>
#include <string_view>

namespace vd::tav5 {

struct LinkChoice {
    bool usb = false;
    std::string name; // "COM3", or the cable's USB description
    std::string path; // the device to open; empty when no such port or no cable
};

// The cable's description: "FT232R USB UART", "USB <-> Serial", or one whose first 10
// characters, upper-cased, are "ZIRKOSPORT".
bool isTav5CableDescription(std::string_view description);

// Port -1: the first USB adapter with the cable's description (or the settings file's "USB"
// entry); otherwise "COM<port>" through the port table, a number outside 1..30 meaning COM1.
LinkChoice chooseLink(int port);

// 9600 when the host asks for it, else 4800.
inline int linkBaud(int hostBaud) { return hostBaud == 9600 ? 9600 : 4800; }

} // namespace vd::tav5
