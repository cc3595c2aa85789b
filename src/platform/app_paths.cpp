/*
 * Works out folders and file paths from the environment, the password database and user-dirs.dirs.
 * The settings and documents paths build on homeDir and configHomeDir, while helpDir starts from
 * the program's folder.
 */
#include "platform/app_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace vd::platform {

// An empty HOME counts as unset. Without a password entry either, the result is empty.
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

std::string documentsDir() {
    const std::string home = homeDir();
    // Compared as folders, so that "$HOME/" is the home folder too.
    const auto folder = [](const std::string& p) {
        // Appending an empty part ends the path in a slash, so "/home/u" and "/home/u/" both
        // become "/home/u/".
        return (std::filesystem::path(p) / "").lexically_normal();
    };
    std::ifstream in(configHomeDir() + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    std::string found;
    // The file is read as a shell would read it: the last setting holds.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The key itself ends in a quote, so the length check rejects a line that stops right
        // after it.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Dropping the 5 characters of "$HOME" keeps the slash: "$HOME/Texte" becomes home +
        // "/Texte".
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0)
            value = home + value.substr(5);
        found = value;
    }
    if (!found.empty() && found[0] == '/' && folder(found) != folder(home))
        return found;
    return home + "/Documents";
}

std::string defaultIniPath() {
    return configHomeDir() + "/Zirko/Velodat/Velodat.INI";
}

std::string runningIniPath() {
    if (const char* named = std::getenv(kIniEnvVar); named && *named)
        return named;
    return defaultIniPath();
}

std::string helpDir(const std::string& programDir) {
    const std::string beside = programDir + "/help";
    const std::string installed = programDir + "/../../share/doc/velodat/help";
    std::error_code ec;
    // With ec a folder that cannot be examined counts as absent instead of throwing.
    if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec))
        return std::filesystem::path(installed).lexically_normal().string();
    return beside;
}

} // namespace vd::platform
