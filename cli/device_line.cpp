/*
 * Turns --port, --usb, --baud and the settings file into a DeviceLine, and reports a line that
 * cannot be used as one stderr message plus an exit status. resolveLine checks usage first, then
 * the speed, then looks the path up in the port table; once the caller has tried to open that
 * path, lineOpenFailure words the result, and both print through deviceFailure. InterruptScope and
 * its signal handler share one process-wide flag, which commands poll. Progress draws on stderr in
 * a mode fixed when it is constructed.
 */
#include "device_line.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "common/number_format.h"
#include "platform/app_paths.h"
#include "platform/ini.h"
#include "raw_input.h"
#include "platform/serial/port_list.h"
#include "platform/serial/port_settings.h"
#include "platform/serial/port_table.h"
#include "platform/serial/usb_serial.h"

namespace vd::cli {

namespace {

// Lock-free, so the signal handler may set it.
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// A single slot for the SIGINT action that InterruptScope replaces. Scopes must not nest: an inner
// one would store onInterrupt here, and the action from before the outer scope would be lost.
struct sigaction gOldAction {};

extern "C" void onInterrupt(int) {
    gInterrupted = true;
}

// What the path is when it is plainly no terminal: "a file", "a pipe", "a folder"; else null
// (a device is tried, and a device that is no terminal is told when it fails to open).
const char* notATerminal(const std::string& path) {
    // stat follows symbolic links, so a link to a device is judged by its target. A path that
    // cannot be examined gives null too, which leaves the reason to the attempt to open it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return nullptr;
    if (S_ISREG(st.st_mode))
        return "a file";
    if (S_ISFIFO(st.st_mode))
        return "a pipe (FIFO)";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    return nullptr;
}

// "1:05" or "12:01:05".
std::string clockOf(long long seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::string amountOf(double bytes) {
    if (bytes >= 1024 * 1024)
        return formatFixed(bytes / (1024 * 1024), 1) + " MiB";
    return formatFixed(bytes / 1024, 1) + " KiB";
}

} // namespace

int loadDeviceSettings(const Options& o, platform::IniFile& ini) {
    if (!o.ini.empty())
        return loadIni(o, ini);
    // The result of this load is not looked at, so a missing settings file of the user is no
    // error, while a file named with --ini must load.
    ini.load(platform::runningIniPath());
    return 0;
}

std::optional<int> parseBaud(std::string_view text) {
    int baud = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), baud);
    // from_chars skips no blanks and reports overflow in ec. The end check refuses trailing text:
    // "9600x" stops after four of its five characters.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !platform::isSupportedBaud(baud))
        return std::nullopt;
    return baud;
}

int settingsBaud(const platform::IniFile& ini) {
    // An unusable speed in the settings falls back silently, unlike one given with --baud.
    return parseBaud(ini.get("DEVICE", "Baud", "")).value_or(9600);
}

int baudOption(const Options& o, int& baud) {
    const std::string text = optionValue(o, "--baud");
    // baud stays untouched here, so the caller must store its default first, as resolveLine does.
    if (text.empty())
        return 0;
    const std::optional<int> b = parseBaud(text);
    if (!b)
        return usageError(o, "--baud " + text + ": not a line speed a serial port can run");
    baud = *b;
    return 0;
}

int checkLineChoice(const Options& o) {
    // Both sides say "not given": they are equal when both options are missing or both are
    // present, and differ when exactly one is there. An empty --port value counts as not given.
    if (optionValue(o, "--port").empty() == !hasOption(o, "--usb"))
        return usageError(o, "name the device's line with --port PORT or --usb, not both");
    return 0;
}

int resolveLine(const Options& o, std::shared_ptr<const platform::IniFile> ini, int defaultBaud, DeviceLine& line) {
    const std::string port = optionValue(o, "--port");
    const bool usb = hasOption(o, "--usb");
    if (int rc = checkLineChoice(o))
        return rc;
    line.baud = defaultBaud;
    if (int rc = baudOption(o, line.baud))
        return rc;
    if (usb) {
        // line.port is left alone for the cable, so a fresh DeviceLine keeps 0 and sessionPort()
        // gives 1.
        line.path = platform::portTableFromIni(ini).devicePath(platform::kUsbCablePort);
        line.shown = "the USB cable" + (line.path.empty() ? "" : " (" + line.path + ")");
        if (line.path.empty()) {
            std::cerr << "velodat-cli: no USB cable is plugged in; plug it in or name a port "
                         "with --port\n";
            return kExitNoDevice;
        }
        return 0;
    }
    const platform::PortTable table = platform::portTableFromIni(ini);
    line.path = platform::resolvePortArgument(port, table);
    if (line.path.empty()) {
        std::cerr << "velodat-cli: " << shownName(port) << ": no such port\n";
        return kExitNoDevice;
    }
    // Named as "velodat-cli ports" lists it, whichever way the command line named it.
    line.port = platform::portNumberOf(line.path, table).value_or(0);
    line.shown = line.port == 0 ? line.path
                                : platform::PortTable::settingsKey(line.port) + " (" + line.path + ")";
    // This has to follow the setting of line.shown, which deviceFailure prints.
    if (const char* kind = notATerminal(line.path))
        return deviceFailure(line,
                             std::string("not a serial port but ") + kind +
                                 "; name a serial device such as /dev/ttyUSB0 or COM3 "
                                 "(velodat-cli ports lists them)",
                             kExitNoDevice);
    return 0;
}

int lineOpenFailure(const DeviceLine& line, platform::PortStatus s, int err) {
    using platform::PortStatus;
    std::string why = platform::portStatusText(s, err);
    switch (s) {
    case PortStatus::NotFound:
        why += "; check the cable and the port name (velodat-cli ports lists them)";
        break;
    case PortStatus::InUse:
        // InUse also covers a refused permission, so err decides which advice fits.
        why += platform::isPermissionError(err)
                   ? "; add your account to the group dialout (sudo usermod -aG dialout $USER) "
                     "and log in again"
                   : "; close the program that uses the port";
        break;
    case PortStatus::BadSettings:
    case PortStatus::Failed:
        // Reached by devices that notATerminal lets through, such as /dev/null, a character device
        // without terminal settings.
        if (err == ENOTTY)
            why += "; it is no serial port: name a serial device such as /dev/ttyUSB0 "
                   "(velodat-cli ports lists them)";
        break;
    case PortStatus::Ok:
        break;
    }
    return deviceFailure(line, "cannot open: " + why, kExitNoDevice);
}

int deviceFailure(const DeviceLine& line, const std::string& reason, int status) {
    std::cerr << "velodat-cli: " << shownName(line.shown) << ": " << reason << "\n";
    return status;
}

InterruptScope::InterruptScope() {
    // Cleared before the handler is installed: an interrupt from an earlier scope is forgotten,
    // and one arriving just after installation is kept.
    gInterrupted = false;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting on the line returns at once.
    ::sigaction(SIGINT, &action, &gOldAction);
}

InterruptScope::~InterruptScope() {
    ::sigaction(SIGINT, &gOldAction, nullptr);
}

bool InterruptScope::interrupted() {
    return gInterrupted;
}

const std::atomic<bool>& InterruptScope::flag() {
    return gInterrupted;
}

Progress::Progress(const Options& o, std::string what)
    : mode_(hasOption(o, "--progress") ? Mode::Lines
            : ::isatty(STDERR_FILENO)  ? Mode::Bar
                                       : Mode::Off),
      what_(std::move(what)), start_(std::chrono::steady_clock::now()) {}

void Progress::update(std::size_t done, std::size_t total, std::size_t unitBytes) {
    if (mode_ == Mode::Off || total == 0)
        return;
    // The cap at total keeps part within 1, as the bar in show requires; the amount still tells
    // the uncapped figure.
    show(double(std::min(done, total)) / double(total),
         amountOf(double(done) * double(unitBytes)) + " of " +
             amountOf(double(total) * double(unitBytes)),
         done >= total);
}

void Progress::count(std::size_t done, std::size_t total, const std::string& things) {
    if (mode_ == Mode::Off || total == 0)
        return;
    show(double(std::min(done, total)) / double(total),
         std::to_string(done) + " of " + std::to_string(total) + " " + things, done >= total);
}

void Progress::show(double part, const std::string& amount, bool complete) {
    if (mode_ == Mode::Off)
        return;
    const auto now = std::chrono::steady_clock::now();
    const double elapsedS = std::chrono::duration<double>(now - start_).count();
    if (mode_ == Mode::Lines) {
        // 0.37 gives 3 and prints "30 %"; nothing more appears until the tenth changes. lastTenth_
        // starts at -1, so the first call prints even at 0 %.
        const int tenth = int(part * 10);
        if (tenth == lastTenth_)
            return;
        lastTenth_ = tenth;
        std::cerr << what_ << ": " << tenth * 10 << " % (" << amount << ")\n";
        return;
    }
    // Limits redraws to one per 100 ms, except for the first and the completing one.
    if (drawn_ && !complete && now - lastDraw_ < std::chrono::milliseconds(100))
        return;
    lastDraw_ = now;
    drawn_ = true;
    constexpr int kWidth = 30;
    const int filled = int(part * kWidth);
    // part must lie between 0 and 1: above that the dot count would go negative and wrap to a huge
    // size. At 0.5 there are 15 of each character.
    std::string bar = std::string(std::size_t(filled), '#') + std::string(std::size_t(kWidth - filled), '.');
    std::string left = "--:--";
    // Assumes the average pace so far: 30 s at 0.25 leave 30 * 0.75 / 0.25 = 90 s, "1:30". The
    // threshold also avoids dividing by zero.
    if (part > 0.01)
        left = clockOf((long long)(elapsedS * (1 - part) / part + 0.5));
    char line[200];
    std::snprintf(line, sizeof line, "\r%s [%s] %3d %%  %s  %s left ", what_.c_str(), bar.c_str(),
                  int(part * 100), amount.c_str(), left.c_str());
    std::cerr << line << std::flush;
}

void Progress::finish() {
    // Clearing drawn_ makes a second call print nothing and lets the next show draw without
    // waiting.
    if (mode_ == Mode::Bar && drawn_)
        std::cerr << "\n";
    drawn_ = false;
}

} // namespace vd::cli
