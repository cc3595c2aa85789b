// What every device command shares: which line to use (--port, --usb, --baud), the one-line
// messages for a line that does not open, progress on stderr and Ctrl-C as "Abbruch".
//
// Exit statuses of device commands: 0 everything asked for was done, 3 no device could be
// reached and nothing on it changed, 1 every other failure, 2 wrong usage.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "platform/serial/tty_link.h"

namespace vd::platform {
class IniFile;
}

namespace vd::cli {

inline constexpr int kExitNoDevice = 3;

// The line a device command talks over.
struct DeviceLine {
    std::string shown; // how messages name it: "COM13 (/dev/ttyUSB2)", "the USB cable (/dev/ttyUSB0)"
    std::string path;  // the device path to open
    int port = 0;      // its number as "velodat-cli ports" lists it; 0 for a path none names
    int baud = 9600;

    // The number a session that opens its port by number uses for this line: its own, so that
    // the log names it as "ports" does, else 1 for a path no numbered port names.
    int sessionPort() const { return port > 0 ? port : 1; }
};

// Reads the settings file of --ini, else the user's own (ports and line speed are set there, as
// the windows use them). Returns 0, or 1 after printing why --ini cannot be read.
int loadDeviceSettings(const Options& o, platform::IniFile& ini);

// A line speed a serial port can run, as decimal text; nothing for any other text, a number
// out of range included.
std::optional<int> parseBaud(std::string_view text);
// The line speed the settings file sets ("DEVICE", "Baud"), else 9600.
int settingsBaud(const platform::IniFile& ini);
// Sets baud from --baud when given. Returns 0, or 2 after saying why the speed is wrong.
int baudOption(const Options& o, int& baud);

// Wrong usage unless exactly one of --port PORT and --usb is given: returns 0, or 2 after saying
// so with the usage.
int checkLineChoice(const Options& o);

// Finds the line from --port PORT (a device path or a COM name, through the port table of the
// settings file) or --usb, and the speed from --baud, else defaultBaud. Returns 0, or the exit
// status after printing why (2 for wrong usage, 3 when the port names no device).
int resolveLine(const Options& o, std::shared_ptr<const platform::IniFile> ini, int defaultBaud, DeviceLine& line);

// Prints why the line did not open, with what to do, and returns the exit status (3).
int lineOpenFailure(const DeviceLine& line, platform::PortStatus s, int err);

// Prints "velodat-cli: LINE: reason" and returns status.
int deviceFailure(const DeviceLine& line, const std::string& reason, int status);

// Ctrl-C while a device command runs: the first one asks the command to stop as "Abbruch"
// does; the command polls interrupted() between steps.
class InterruptScope {
public:
    InterruptScope();
    ~InterruptScope();
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;
    static bool interrupted();
    // The same as a flag a blocking run can watch.
    static const std::atomic<bool>& flag();
};

// Progress of a transfer on stderr: a bar with percent, amount and time left when stderr is a
// terminal, plain lines at every tenth with --progress, nothing otherwise.
class Progress {
public:
    Progress(const Options& o, std::string what);
    // done and total in units of unitBytes bytes (total 0 while unknown).
    void update(std::size_t done, std::size_t total, std::size_t unitBytes = 1);
    // done and total counted in things that are no bytes ("3 of 6 records").
    void count(std::size_t done, std::size_t total, const std::string& things);
    // part from 0 to 1, with the amount in words ("tour 2 of 3"); complete draws at once.
    void show(double part, const std::string& amount, bool complete = false);
    // Ends the bar's line.
    void finish();

private:
    enum class Mode { Off, Bar, Lines };
    Mode mode_;
    std::string what_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_{};
    int lastTenth_ = -1;
    bool drawn_ = false;
};

} // namespace vd::cli
