/*
 * Builds the port table from the running program's settings file; when its path cannot be
 * determined or it does not load, the result is a default PortTable.
 */
#include "port_settings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/ini.h"

namespace vd::platform {
namespace {

namespace fs = std::filesystem;

fs::path settingsPath() {
    fs::path config;
    // A variable that is set but empty counts as missing.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = fs::path(home) / ".config";
    } else {
        return {};
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    // stem() drops the program's extension: "velodat.bin" reads "velodat.INI".
    return config / "Zirko" / "Velodat" / (exe.stem().string() + ".INI");
}

} // namespace

PortTable portTableFromSettings() {
    // Shared, because the lambda below outlives this function and needs the loaded file for its
    // lookups.
    auto ini = std::make_shared<IniFile>();
    if (const fs::path path = settingsPath(); path.empty() || !ini->load(path.string())) {
        return PortTable();
    }
    return PortTable(
        [ini](int port) { return ini->get(kPortSection, PortTable::settingsKey(port), ""); });
}

} // namespace vd::platform
