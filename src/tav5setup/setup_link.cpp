/*
 * Turns a port number into the name and path of the line to open. For the cable number the
 * attached USB devices are tried in list order, and the settings' port table is asked when none
 * matches; other numbers go straight to that table.
 */
#include "setup_link.h"

#include <algorithm>
#include <cctype>

#include "platform/serial/port_settings.h"
#include "platform/serial/usb_serial.h"

namespace vd::tav5 {

bool isTav5CableDescription(std::string_view description) {
    if (description == "FT232R USB UART" || description == "USB <-> Serial")
        return true;
    if (description.size() < 10)
        return false;
    std::string head(description.substr(0, 10));
    // std::toupper is undefined for negative values, so each char passes through unsigned char
    // first.
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return head == "ZIRKOSPORT";
}

LinkChoice chooseLink(int port) {
    const platform::PortTable table = platform::portTableFromSettings();
    LinkChoice c;
    if (port == platform::kUsbCablePort) {
        c.usb = true;
        for (const auto& dev : platform::listUsbSerialDevices()) {
            if (isTav5CableDescription(dev.description)) {
                c.name = dev.description;
                c.path = dev.devicePath;
                return c;
            }
        }
        // A cable set up in the settings file (or a simulator standing in for it).
        c.path = table.devicePath(port);
        // usb stays true without a cable, so only the empty path and name show that none was
        // found.
        c.name = c.path.empty() ? std::string() : "USB";
        return c;
    }
    if (port < 1 || port > platform::kPortCount)
        port = 1;
    c.name = "COM" + std::to_string(port);
    c.path = table.devicePath(port);
    return c;
}

} // namespace vd::tav5
