// The lines the firmware update writes into its log, loading the file and running the update.
// One table holds each line in German, the window's text (its other languages come from the
// translations), and in English, the command line's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/tav4pro/firmware_text.h"
#include "device/tav4pro/update_run.h"

namespace vd::device::tav4pro {

// The lines after the date and the file name for a load that read the file: the segments loaded
// and, for a failed load, its error line.
std::vector<std::string> loadLines(const std::string& path, const LoadResult& result,
                                   Language lang = Language::German);
std::string fileLine(const std::string& path, Language lang = Language::German);
std::string cannotOpenLine(const std::string& path, Language lang = Language::German);

std::string runStartedLine(int run, Language lang = Language::German);
std::string portOpenedLine(const std::string& port, int baud, Language lang = Language::German);
std::string portOpenFailedLine(const std::string& port, Language lang = Language::German);
std::string progressLine(std::size_t done, std::size_t total, Language lang = Language::German);
std::string runEndLine(bool success, long long seconds, Language lang = Language::German);
// "Version: '...'" with the device's answer; bytes other than printable ASCII appear as \xNN, so
// a confused device can neither garble the log nor hide a line in it.
std::string versionLine(std::string_view deviceText);
// After a failed or stopped run: the step it ended in and what the user does next.
std::vector<std::string> failureLines(const UpdateOutcome& outcome, bool stopped,
                                      Language lang = Language::German);

// The lines of the run's own steps, in their order.
enum class RunLine {
    VersionError,
    SetUpFlashError,
    WritingCodeN,
    CodeNWriteError,
    RunningCodeN,
    CodeNNotRunning,
    BootloaderSilent,
    WritingCode1,
    Code1WriteError,
    WritingVectors,
    VectorsWriteError,
    LockFlashError,
    RunningCode1,
    Code1NotRunning,
};
std::string runLine(RunLine line, Language lang = Language::German);

// The name of a step, as failureLines names it.
std::string stepLine(UpdateStep step, Language lang = Language::German);

// The port name of a port number ("COM3:", "COM-1:" for the USB cable).
std::string portName(int port);

} // namespace vd::device::tav4pro
