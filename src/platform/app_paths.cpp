#include "platform/app_paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace vd::platform {

namespace {

std::string configHome() {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    const passwd* user = ::getpwuid(::getuid());
    return std::string(user && user->pw_dir ? user->pw_dir : "") + "/.config";
}

} // namespace

std::string defaultIniPath() {
    return configHome() + "/Zirko/Velodat/Velodat.INI";
}

std::string runningIniPath() {
    if (const char* named = std::getenv(kIniEnvVar); named && *named)
        return named;
    return defaultIniPath();
}

} // namespace vd::platform
