/*
 * Finds USB serial adapters by walking sysfs, without opening any device. listUsbSerialDevices()
 * collects the tty entries, has describe() climb from each to its USB device for text and ids, and
 * sorts them. The two find functions scan afresh on every call and pick by product text or by ids,
 * so they follow what is plugged in at that moment.
 */
#include "platform/serial/usb_serial.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vd::platform {
namespace {

namespace fs = std::filesystem;

fs::path sysfsRoot() {
    const char* env = std::getenv("VELODAT_SYSFS_ROOT");
    // A variable that is set but empty counts as not set.
    return (env && *env) ? fs::path(env) : fs::path("/sys");
}

// "ttyUSB12" -> ("ttyUSB", 12); a name without digits sorts by its text alone.
std::pair<std::string, unsigned long> sortKey(const std::string& name) {
    const auto digits = name.find_first_of("0123456789");
    if (digits == std::string::npos)
        return {name, 0};
    // Comparing the number as a number puts ttyUSB2 before ttyUSB10, which plain text order would
    // reverse.
    return {name.substr(0, digits), std::strtoul(name.c_str() + digits, nullptr, 10)};
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    if (!in || !std::getline(in, text))
        return {};
    // Trailing blanks must go because isCableDescription() compares the whole text.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::uint16_t hexId(const fs::path& file) {
    const std::string text = firstLine(file);
    // A missing or unreadable file gives an empty text and so the id 0.
    return std::uint16_t(std::strtoul(text.c_str(), nullptr, 16));
}

// The USB device above a tty: its "device" link leads to the USB interface (ttyACM) or to the
// serial port below it (ttyUSB); the USB device holding "product", "idVendor" and "idProduct" is
// one or two levels up.
void describe(const fs::path& ttyEntry, const fs::path& root, UsbSerialDevice& d) {
    std::error_code ec;
    // The link must be resolved first: parent_path() only cuts text, and would otherwise climb the
    // tty class folder instead of the USB tree.
    fs::path dir = fs::canonical(ttyEntry / "device", ec);
    if (ec)
        return;
    const fs::path top = fs::canonical(root, ec);
    // The climb ends after four folders, at the sysfs root or on an error. A file that does not
    // exist is no error to fs::exists(), so the search goes on upwards.
    for (int level = 0; level < 4 && !ec && dir.has_relative_path(); ++level) {
        // Either file marks the USB device, since a device may carry ids but no product text; its
        // description then stays empty.
        if (fs::exists(dir / "product", ec) || fs::exists(dir / "idVendor", ec)) {
            d.description = firstLine(dir / "product");
            d.vendorId = hexId(dir / "idVendor");
            d.productId = hexId(dir / "idProduct");
            return;
        }
        if (dir == top)
            break;
        dir = dir.parent_path();
    }
}

} // namespace

std::vector<UsbSerialDevice> listUsbSerialDevices() {
    const fs::path root = sysfsRoot();
    std::vector<UsbSerialDevice> found;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(root / "class" / "tty", ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("ttyUSB") && !name.starts_with("ttyACM"))
            continue;
        UsbSerialDevice d{name, "/dev/" + name, {}};
        // An adapter whose USB device is not found stays in the list with empty text and zero ids.
        describe(entry.path(), root, d);
        found.push_back(std::move(d));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return sortKey(a.ttyName) < sortKey(b.ttyName); });
    return found;
}

bool isCableDescription(std::string_view description) {
    // Only the text counts here, so another adapter reporting the same product text is taken for
    // the cable too.
    return description == "FT232R USB UART" || description == "USB <-> Serial" ||
           description == "ZIRKOSPORT";
}

bool isAntStickId(std::uint16_t vendorId, std::uint16_t productId) {
    return vendorId == 0x0FCF && (productId == 0x1004 || productId == 0x1008 || productId == 0x1009);
}

std::string findAntStickPath(int n) {
    // n counts down only at sticks, as && skips the rest for other adapters: with n = 1 the first
    // stick lowers it to 0 and the second is returned.
    for (const auto& d : listUsbSerialDevices())
        if (isAntStickId(d.vendorId, d.productId) && n-- == 0)
            return d.devicePath;
    return {};
}

std::string findCablePath() {
    for (const auto& d : listUsbSerialDevices())
        if (isCableDescription(d.description))
            return d.devicePath;
    return {};
}

} // namespace vd::platform
