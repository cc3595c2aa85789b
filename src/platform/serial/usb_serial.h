// USB serial adapters as the kernel shows them in sysfs: every /sys/class/tty/ttyUSB* and
// ttyACM* entry with the product description of the USB device it belongs to.
// The sysfs root is /sys, or the folder named by the environment variable VELODAT_SYSFS_ROOT
// (tests build a small tree there). Device paths are below /dev, or below the folder named by
// VELODAT_DEV_ROOT (tests put links to pseudo-terminals there).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vd::platform {

struct UsbSerialDevice {
    std::string ttyName;     // "ttyUSB0"
    std::string devicePath;  // "/dev/ttyUSB0"
    std::string description; // the USB product text, e.g. "FT232R USB UART"
};

// The adapters in the order ttyACM before ttyUSB, each by its number.
std::vector<UsbSerialDevice> listUsbSerialDevices();

// Whether a product description is one of the program's cable ("FT232R USB UART",
// "USB <-> Serial", "ZIRKOSPORT"; whole text, case-sensitive).
bool isCableDescription(std::string_view description);

// Whether the kernel's tty listing can be read at all (false in a container without sysfs).
bool sysfsReadable();

// The device path of the first adapter whose description is the cable's; empty when none is.
std::string findCablePath();

} // namespace vd::platform
