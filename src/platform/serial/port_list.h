// The ports a user can choose, with what a probe finds at each: the rows of the interface dialog
// for the command line, and the one rule that turns a port name ("COM3", "/dev/ttyUSB0") into a
// device path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/port_table.h"

namespace vd::platform {

enum class PortAvailability {
    Free,         // opens now
    Busy,         // another program holds it
    NoPermission, // the user may not open it (not in the tty's group)
    Absent,       // no device at the path
};

// "free", "busy", "no permission", "absent".
const char* availabilityText(PortAvailability a);

struct PortRow {
    std::string name;        // "COM3:", "USB"
    std::string path;        // the device path probed
    PortAvailability status = PortAvailability::Absent;
    std::string description; // the USB product text of an adapter, else empty
};

// Probes the 30 numbered ports of the table and every USB serial adapter plugged in (each once:
// an adapter a numbered port already names is described on that row).
std::vector<PortRow> listPorts(const PortTable& table);

// The port number of a name "COM7" or "COM7:" (any case); none for anything else.
std::optional<int> parsePortName(std::string_view name);

// The number of the first numbered port whose device is the one at path (the same path, or a
// link to the same device), as listPorts names it; none when no numbered port is that device.
std::optional<int> portNumberOf(const std::string& path, const PortTable& table);

// The device path a user's port argument names: a COM name through the table, else the text
// itself as a path. Empty for a COM number the table has no path for.
std::string resolvePortArgument(const std::string& arg, const PortTable& table);

} // namespace vd::platform
