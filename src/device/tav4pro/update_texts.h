// The lines the firmware update writes into its log, loading the file and running the update.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/tav4pro/firmware_text.h"
#include "device/tav4pro/update_run.h"

namespace vd::device::tav4pro {

// The lines after the date and the file name for a load that read the file: the segments loaded
// and, for a failed load, its error line.
std::vector<std::string> loadLines(const std::string& path, const LoadResult& result);
std::string fileLine(const std::string& path);
std::string cannotOpenLine(const std::string& path);

std::string runStartedLine(int run);
std::string portOpenedLine(const std::string& port, int baud);
std::string portOpenFailedLine(const std::string& port);
std::string progressLine(std::size_t done, std::size_t total);
std::string runEndLine(bool success, long long seconds);
// "Version: '...'" with the device's answer; bytes other than printable ASCII appear as \xNN, so
// a confused device can neither garble the log nor hide a line in it.
std::string versionLine(std::string_view deviceText);
// After a failed or stopped run: the step it ended in and what the user does next.
std::vector<std::string> failureLines(const UpdateOutcome& outcome, bool stopped);

// The port name of a port number ("COM3:", "COM-1:" for the USB cable).
std::string portName(int port);

} // namespace vd::device::tav4pro
