// velodat-cli tav5-settings: the settings file commands and the device's side (--read, --write).
#pragma once

#include <string>

#include "commands.h"
#include "tav5setup/core/settings_file.h"

namespace vd::cli {

inline constexpr const char* kTav5SettingsUsage =
    "velodat-cli tav5-settings FILE [--json] | --from-json J -o FILE | "
    "--read (--port PORT | --usb) [--baud B] [--progress] (-o FILE [--json] | --json) | "
    "--write SETTINGS (--port PORT | --usb) [--baud B] [--progress] [--set-clock]";

// Prints the records with the window's control names (JSON with --json). Returns 0.
int printRecords(const Options& o, const tav5::SettingsRecords& records);

// One line on stderr for each minimum above its maximum in the records of file: the device and
// the window take such limits, so they pass, but the user hears of them.
void warnLimitOrder(const std::string& file, const tav5::SettingsRecords& records);

// "Daten lesen": the common record and the five profiles from the device, into the settings
// file of -o or printed.
int tav5SettingsRead(const Options& o);
// "Daten senden": the six records of a settings file to the device.
int tav5SettingsWrite(const Options& o, const std::string& settingsFile);

} // namespace vd::cli
