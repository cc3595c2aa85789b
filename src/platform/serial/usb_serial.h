// USB serial adapters as the kernel shows them in sysfs: every /sys/class/tty/ttyUSB* and
// ttyACM* entry with the product description of the USB device it belongs to.
// The sysfs root is /sys, or the folder named by the environment variable VELODAT_SYSFS_ROOT
// (tests build a small tree there).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd::platform {

struct UsbSerialDevice {
    std::string ttyName;     // "ttyUSB0"
    std::string devicePath;  // "/dev/ttyUSB0"
    std::string description; // the USB product text, e.g. "FT232R USB UART"
    std::uint16_t vendorId = 0;  // USB idVendor
    std::uint16_t productId = 0; // USB idProduct
};

// The adapters in the order ttyACM before ttyUSB, each by its number.
std::vector<UsbSerialDevice> listUsbSerialDevices();

// Whether a product description is one of the program's cable ("FT232R USB UART",
// "USB <-> Serial", "ZIRKOSPORT"; whole text, case-sensitive).
bool isCableDescription(std::string_view description);

// The device path of the first adapter whose description is the cable's; empty when none is.
std::string findCablePath();

// Whether USB ids are those of a USB ANT stick (0fcf:1004, 0fcf:1008, 0fcf:1009).
bool isAntStickId(std::uint16_t vendorId, std::uint16_t productId);
// The device path of ANT stick number n (from 0) in the adapters' order; empty when none is.
std::string findAntStickPath(int n);

} // namespace vd::platform
