// Where the program's settings file lies. The program itself takes it from "--ini" or the default
// place and names it to the libraries it loads through the environment, so that the device
// reader library reads the same file as the main window.
#pragma once

#include <string>

namespace vd::platform {

// Names the settings file of the running program; the main window sets it when it starts.
inline constexpr const char* kIniEnvVar = "VELODAT_INI";

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string configHomeDir();
// The user's home folder.
std::string homeDir();

// The user's documents folder: XDG_DOCUMENTS_DIR of user-dirs.dirs in the configuration folder
// (the home folder itself counts as none), else "Documents" in the home folder. It need not
// exist yet.
std::string documentsDir();

// The settings file when none is named: "Velodat.INI" in the folder Zirko/Velodat below
// $XDG_CONFIG_HOME (when it is an absolute path), else below ~/.config.
std::string defaultIniPath();

// The settings file of the running program: $VELODAT_INI when set, else the default.
std::string runningIniPath();

// The folder of the help pages: "help" beside the program (the build tree), else where the
// installed layout keeps documentation, share/doc/velodat/help two levels above the program's
// folder (lib/velodat). The first when neither exists, so a message can name it.
std::string helpDir(const std::string& programDir);

} // namespace vd::platform
