/*
 * Builds the list of selectable ports by joining two sources: the numbered entries of a PortTable
 * and the USB adapters found in sysfs. Each row's status comes from really opening the device
 * through TtyLink. The name functions go the other way, from what a user typed to a number or a
 * path, and share parsePortName() as the test for a COM name.
 */
#include "platform/serial/port_list.h"

#include <cctype>
#include <charconv>
#include <filesystem>

#include "platform/serial/tty_link.h"
#include "platform/serial/usb_serial.h"

namespace vd::platform {

namespace {

PortAvailability probeAvailability(const std::string& path) {
    if (path.empty())
        return PortAvailability::Absent;
    TtyLink link;
    const PortStatus s = link.openLocked(path);
    const int err = link.lastError();
    link.close();
    switch (s) {
    case PortStatus::Ok:
        return PortAvailability::Free;
    case PortStatus::InUse:
        // InUse covers both a held port and a refused one; only the errno value tells them apart.
        // EWOULDBLOCK from the lock gives Busy, EACCES gives NoPermission.
        return isPermissionError(err) ? PortAvailability::NoPermission : PortAvailability::Busy;
    case PortStatus::NotFound:
    case PortStatus::BadSettings:
    case PortStatus::Failed:
        break;
    }
    return PortAvailability::Absent;
}

} // namespace

const char* availabilityText(PortAvailability a) {
    switch (a) {
    case PortAvailability::Free:
        return "free";
    case PortAvailability::Busy:
        return "busy";
    case PortAvailability::NoPermission:
        return "no permission";
    case PortAvailability::Absent:
        break;
    }
    return "absent";
}

std::vector<PortRow> listPorts(const PortTable& table) {
    const std::vector<UsbSerialDevice> adapters = listUsbSerialDevices();
    // The pointer returned points into adapters, which stays unchanged until listPorts() returns.
    auto describe = [&](const std::string& path) -> const UsbSerialDevice* {
        for (const UsbSerialDevice& d : adapters)
            if (d.devicePath == path)
                return &d;
        return nullptr;
    };
    std::vector<PortRow> rows;
    std::vector<std::string> named;
    for (int port = 1; port <= kPortCount; ++port) {
        PortRow row;
        row.name = PortTable::displayName(port);
        row.path = table.devicePath(port);
        row.status = probeAvailability(row.path);
        if (const UsbSerialDevice* d = describe(row.path))
            row.description = d->description;
        // The path is copied here because the next line moves the row away.
        named.push_back(row.path);
        rows.push_back(std::move(row));
    }
    // Adapters that no number names follow under the cable's display name. With default paths
    // /dev/ttyUSB12 lands here, as the numbers reach only to ttyUSB9.
    for (const UsbSerialDevice& d : adapters) {
        bool seen = false;
        for (const std::string& p : named)
            seen = seen || p == d.devicePath;
        if (seen)
            continue;
        PortRow row;
        row.name = PortTable::displayName(kUsbCablePort);
        row.path = d.devicePath;
        row.status = probeAvailability(d.devicePath);
        row.description = d.description;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<int> parsePortName(std::string_view name) {
    // At least four characters means one is left after "COM", so back() below has something to
    // read. The casts matter because toupper() is undefined for negative char values.
    if (name.size() < 4 || std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(name[2])) != 'M')
        return std::nullopt;
    name.remove_prefix(3);
    if (name.back() == ':')
        name.remove_suffix(1);
    int port = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), port);
    // The whole rest must be a number in range: "COM:" leaves no digits, "COM7x" leaves a tail and
    // "COM31" is too high, so each gives none.
    if (ec != std::errc() || end != name.data() + name.size() || port < 1 || port > kPortCount)
        return std::nullopt;
    return port;
}

std::optional<int> portNumberOf(const std::string& path, const PortTable& table) {
    for (int port = 1; port <= kPortCount; ++port) {
        const std::string candidate = table.devicePath(port);
        std::error_code ec;
        // Equal text matches even with no device present. Otherwise equivalent() follows links, so
        // a link to /dev/ttyUSB0 gives 11 by default; its error code turns a missing file into "no
        // match" instead of an exception.
        if (candidate == path || (!candidate.empty() && std::filesystem::equivalent(candidate, path, ec)))
            return port;
    }
    return std::nullopt;
}

std::string resolvePortArgument(const std::string& arg, const PortTable& table) {
    // Text that is not a valid COM name passes through unchanged, "COM31" and "USB" included.
    if (const auto port = parsePortName(arg))
        return table.devicePath(*port);
    return arg;
}

} // namespace vd::platform
