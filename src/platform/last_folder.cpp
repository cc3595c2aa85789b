/*
 * Keeps one folder per dialog key, loading the settings file afresh on each call, so the two
 * functions share state only through that file.
 */
#include "platform/last_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/app_paths.h"
#include "platform/ini.h"

namespace vd::platform {

std::string lastFolder(std::string_view key, const std::string& fallback) {
    IniFile ini;
    if (!ini.load(runningIniPath()))
        return fallback;
    const std::string folder = ini.get(kFolderSection, key, "");
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : fallback;
}

bool rememberFolder(std::string_view key, const std::string& filePath) {
    const std::string folder = std::filesystem::path(filePath).parent_path().string();
    // A bare name such as "a.txt" has no parent path, so the folder stored earlier stays.
    if (folder.empty())
        return false;
    IniFile ini;
    if (!ini.load(runningIniPath()))
        return false;
    ini.set(kFolderSection, key, folder);
    return ini.save();
}

} // namespace vd::platform
