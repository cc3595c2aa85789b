// The program's settings: every key of the settings file with its default.
//
// Sections "OPTIONS", "DEVICE", "REGION" and "FILES" are read when the main window is created and written
// when it is destroyed; section "USER" (the rider) is read and written by the tour code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/core/window_layout.h"
#include "tour/units.h"
#include "tour/user_settings.h"

namespace vd::platform {
class IniFile;
}

namespace vd::shell {

enum OptionFlags : std::uint32_t {
    kOptBackup = 0x00000001,         // backup copy after each download
    kOptPrintLandscape = 0x00000002, // print graphics in landscape
    kOptPrintLogo = 0x00000004,      // the user's logo in the page header
    kOptBlackWhite = 0x40000000,     // black-and-white printing
    kOptNamesInDiagram = 0x80000000, // channel name inside each diagram
};

struct Settings {
    // "OPTIONS"
    int ComPort = 1; // COM port number, -1 = USB cable
    std::uint32_t Flags = kOptNamesInDiagram;
    std::string BackupName;
    std::string LogoName;
    int RawFile = 0; // reference date of a raw file: 0 creation time, 1 modification time
    int Filter = 0;  // filter index of the open dialog
    std::string Language; // "de", "en", "fr"; empty = follow the system (shell/core/language.h)
    // "DEVICE"
    int DeviceMode = 3; // 0 TAV5, 1 TAV4 family, 2 VX8.x, 3 ask
    int AskDevice = 2;  // last choice in the device dialog
    int Baud = 4800;
    // "REGION": the four unit choices live in TUnits. "TIMEZONE": the zone whose rules turn the
    // devices' local clock times into UTC in exports ("Europe/Berlin"); empty = the computer's.
    std::string TimeZone;
    // "FILES": where the open dialog starts (the folder of the last file opened with it) and
    // the recently opened files, newest first.
    std::string OpenDir;
    // "WINDOW": the main window's last place ("LEFT", "TOP", "WIDTH", "HEIGHT"; no size: never
    // placed) and whether it was maximised ("MAXIMIZED").
    WindowRect MainWindow;
    bool MainMaximized = false;
    std::vector<std::string> RecentFiles;
};

constexpr std::size_t kMaxRecentFiles = 8;

// Puts a file opened at the head of the recent list (once), keeping at most kMaxRecentFiles.
void addRecentFile(Settings& s, const std::string& path);

// The rider's data, section "USER".
using UserSettings = tour::UserSettings;

// Reads sections "OPTIONS", "DEVICE", "REGION" and "FILES" (defaults for what is missing).
Settings readSettings(const platform::IniFile& ini, tour::TUnits& units);
// Writes them; "TSET" is always written as "1". "FILES" is written once it has something to
// hold.
void writeSettings(platform::IniFile& ini, const Settings& s, const tour::TUnits& units);

UserSettings readUser(const platform::IniFile& ini);
// Writes all nine keys of "USER" (the rider's data and the pulse limits).
void writeUser(platform::IniFile& ini, const UserSettings& u);

} // namespace vd::shell
