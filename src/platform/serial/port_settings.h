// The port table as the running program's settings file sets it up (the main program and the
// device reader library read the same file).
#pragma once

#include "platform/serial/port_table.h"

namespace vd::platform {

// The settings file is the running program's (platform/app_paths.h); its section "PORTS" sets
// ports to other devices.
PortTable portTableFromSettings();

} // namespace vd::platform
