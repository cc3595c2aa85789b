// The port table as the main program's settings file sets it up.
#pragma once

#include "platform/serial/port_table.h"

namespace vd::platform {

// The settings file is the running program's (platform/app_paths.h); its section "PORTS" sets
// ports to other devices.
PortTable portTableFromSettings();

} // namespace vd::platform
