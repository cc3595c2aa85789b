#include "platform/app_paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace vd::platform {

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

std::string configHomeDir() {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    return homeDir() + "/.config";
}

std::string defaultIniPath() {
    return configHomeDir() + "/Zirko/Velodat/Velodat.INI";
}

std::string runningIniPath() {
    if (const char* named = std::getenv(kIniEnvVar); named && *named)
        return named;
    return defaultIniPath();
}

} // namespace vd::platform
