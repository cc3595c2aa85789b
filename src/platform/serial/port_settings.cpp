/*
 * Connects a PortTable to the settings file; without a loadable file the table uses its default
 * paths.
 */
#include "platform/serial/port_settings.h"

#include <memory>

#include "platform/app_paths.h"
#include "platform/ini.h"

namespace vd::platform {

PortTable portTableFromSettings() {
    auto ini = std::make_shared<IniFile>();
    if (!ini->load(runningIniPath()))
        return PortTable();
    return portTableFromIni(std::move(ini));
}

PortTable portTableFromIni(std::shared_ptr<const IniFile> ini) {
    // The captured pointer keeps the loaded settings alive as long as the table.
    return PortTable(
        [ini](int port) { return ini->get(kPortSection, PortTable::settingsKey(port), ""); });
}

} // namespace vd::platform
