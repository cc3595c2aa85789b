// The port table as the running program's settings file sets it up (the main program and the
// device reader library read the same file).
#pragma once

#include <memory>

#include "platform/serial/port_table.h"

namespace vd::platform {

// The settings file is the running program's (platform/app_paths.h); its section "PORTS" sets
// ports to other devices.
PortTable portTableFromSettings();

class IniFile;
// The port table a settings file's section "PORTS" sets up.
PortTable portTableFromIni(std::shared_ptr<const IniFile> ini);

} // namespace vd::platform
