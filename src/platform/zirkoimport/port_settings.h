// The port table as the main program's settings file sets it up.
#pragma once

#include "platform/serial/port_table.h"

namespace vd::platform {

// The settings file is the running program's: "<program name>.INI" in the folder Zirko/Velodat
// below $XDG_CONFIG_HOME (or ~/.config); its section "PORTS" sets ports to other devices.
PortTable portTableFromSettings();

} // namespace vd::platform
