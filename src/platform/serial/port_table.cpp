/*
 * Maps port numbers to device paths, display names and settings keys. For a path, a non-empty
 * setting wins, then the cable search for -1, then the fixed default.
 */
#include "platform/serial/port_table.h"

#include "platform/serial/usb_serial.h"

namespace vd::platform {

std::string PortTable::devicePath(int port) const {
    if (!isPortNumber(port))
        return {};
    if (overrides_) {
        if (std::string set = overrides_(port); !set.empty())
            return set;
    }
    if (port == kUsbCablePort)
        return findCablePath();
    return defaultPath(port);
}

std::string PortTable::displayName(int port) {
    if (port == kUsbCablePort)
        return "USB";
    if (!isPortNumber(port))
        return {};
    return "COM" + std::to_string(port) + ":";
}

std::string PortTable::settingsKey(int port) {
    if (port == kUsbCablePort)
        return "USB";
    if (!isPortNumber(port))
        return {};
    return "COM" + std::to_string(port);
}

std::string PortTable::defaultPath(int port) {
    if (port < 1 || port > kPortCount)
        return {};
    static constexpr const char* kFamilies[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
    // Ten ports share a family: port 14 gives 13 / 10 = 1 and 13 % 10 = 3, so /dev/ttyUSB3.
    return kFamilies[(port - 1) / 10] + std::to_string((port - 1) % 10);
}

} // namespace vd::platform
