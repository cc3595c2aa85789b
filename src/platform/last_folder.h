// Where a file dialog starts: in the folder the user last picked a file from with it, kept per
// dialog in the settings file of the running program (section "FOLDERS"), so that it holds
// across runs and across the libraries that open their own dialogs.
#pragma once

#include <string>
#include <string_view>

namespace vd::platform {

inline constexpr const char* kFolderSection = "FOLDERS";

// The folder the dialog named key last took a file from, while that folder still exists;
// otherwise fallback.
std::string lastFolder(std::string_view key, const std::string& fallback);
// Keeps the folder of filePath as the dialog's next start; false when the settings file could
// not be written (the dialog then starts where it did before).
bool rememberFolder(std::string_view key, const std::string& filePath);

} // namespace vd::platform
