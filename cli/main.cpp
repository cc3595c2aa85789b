// velodat-cli: the batch and scripting face of the core.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

#include <unistd.h>

#include "arguments.h"
#include "commands.h"
#include "platform/version_info.h"
#include "tav5_settings_io.h"

VD_VERSION_BLOCK("Velodat command-line tool", "velodat-cli");

namespace vd::cli {

// One line per command; each command's file defines its function.
int cmdKind(const Options& o);
int cmdBook(const Options& o);
int cmdTour(const Options& o);
int cmdSave(const Options& o);
int cmdExport(const Options& o);
int cmdVxConvert(const Options& o);
int cmdVxList(const Options& o);
int cmdTours(const Options& o);
int cmdRaw(const Options& o);
int cmdTav5Settings(const Options& o);
int cmdFirmware(const Options& o);
int cmdPorts(const Options& o);
int cmdDownload(const Options& o);
int cmdFlash(const Options& o);
int cmdTav4ProUpdate(const Options& o);
int cmdVxDevice(const Options& o);
static const Command kCommands[] = {
    {"kind", "velodat-cli kind FILE [--json]", cmdKind,
     "The kind of FILE found by its content: 0 none, 1 tour file, 2 raw-data file, 3 VX text "
     "file, 4 ZIP archive."},
    {"tour", "velodat-cli tour FILE [--number N] [--json]", cmdTour,
     "One tour loaded as a tour window loads it, with its derived values."},
    {"save", "velodat-cli save IN -o OUT.tur [--number N]", cmdSave,
     "A tour written as a tour file, byte for byte what \"Speichern unter\" writes."},
    {"export", "velodat-cli export IN --format csv|tcx|fit [-o OUT] [--number N] [--tz ZONE]",
     cmdExport,
     "A tour exported for other training software: CSV, Training Center XML or FIT."},
    {"vx-convert", "velodat-cli vx-convert RECORDING [-o OUT.txt]", cmdVxConvert,
     "A VX recording file converted into a VX text file (default: beside it, \".txt\")."},
    {"vx-list", "velodat-cli vx-list ARCHIVE", cmdVxList,
     "The tour list of a VX recordings archive."},
    {"tours", "velodat-cli tours FILE [--json]", cmdTours,
     "The tours of a raw-data file with the device totals."},
    {"raw", "velodat-cli raw IN -o OUT.dat", cmdRaw,
     "A memory image written back in the layout of its kind."},
    {"firmware", "velodat-cli firmware FILE [--json]", cmdFirmware,
     "A TAV5 firmware file (plain or gzip) read as the flasher reads it: its log and images."},
    {"tav5-settings", kTav5SettingsUsage, cmdTav5Settings,
     "A TAV5 settings file decoded into its fields, or such fields in JSON encoded into one; "
     "with --read or --write the records of a TAV5 on a port."},
    {"ports", "velodat-cli ports [--json]", cmdPorts,
     "The serial ports and USB cables with what a probe finds at each."},
    {"download",
     "velodat-cli download (--port PORT | --usb) [--device tav4|tav4pro|tav5] [--baud B] "
     "[--progress] -o OUT.dat [--json]",
     cmdDownload, "A device's memory downloaded as \"Verbinden\" does, kept as a raw-data file."},
    {"flash",
     "velodat-cli flash FILE (--port PORT | --usb [DESCRIPTION]) [--baud B] [--progress] "
     "[--json]",
     cmdFlash, "A TAV5 firmware file flashed as the flasher window does."},
    {"tav4pro-update", "velodat-cli tav4pro-update FILE (--port PORT | --usb) [--json]",
     cmdTav4ProUpdate, "The TAV4Pro firmware update run as its window runs it."},
    {"book",
     "velodat-cli book FOLDER... [--json] [--totals week|month|year] [--load] [--bikes] "
     "[--bests] [--bikes-file PATH]",
     cmdBook,
     "One row per ride in the folders, oldest first, then the totals per period; with --load the "
     "training load per day, with --bikes the bikes and their components (from PATH, default "
     "the user's bike list), with --bests the best rides per year and of all time."},
    {"vx-device",
     "velodat-cli vx-device list|download N|import|delete [--ant DEVICE] [-o OUT] [--yes] "
     "[--progress] [--json]",
     cmdVxDevice,
     "A VX8.x over the ANT stick: its tours listed, one downloaded, all imported into the "
     "raw-data archive, or its memory deleted."},
    {"help", "velodat-cli help [COMMAND]", nullptr, "This help, or the help of a command."},
};

std::string optionValue(const Options& o, const std::string& name) {
    const auto it = o.given.find(name);
    return it == o.given.end() ? std::string() : it->second;
}

bool hasOption(const Options& o, const std::string& name) { return o.given.count(name) > 0; }

std::vector<std::string> positional(const Options& o) { return o.operands; }

int fail(const std::string& file, const std::string& reason) {
    std::cerr << "velodat-cli: " << shownName(file) << ": " << reason << "\n";
    return 1;
}

int failFile(const FileStatus& st) { return fail(st.path, fileFaultText(st)); }

int usage(const char* usageText) {
    std::cerr << "usage: " << usageText << "\n";
    return 2;
}

int usage(const Options& o) { return usage(o.usage.c_str()); }

int usageError(const Options& o, const std::string& what) {
    std::cerr << "velodat-cli: " << shownName(what) << "\n";
    return usage(o);
}

namespace {

// Standard output for the commands: it remembers why the first write failed, so that a full disk
// or a closed pipe behind it ends the program as a failure with its reason, not as a success.
class StdoutBuffer : public std::streambuf {
public:
    StdoutBuffer() { setp(buf_, buf_ + sizeof buf_); }
    ~StdoutBuffer() override { sync(); }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const char* p = pbase();
        while (p < pptr() && error_ == 0) {
            const ssize_t n = ::write(STDOUT_FILENO, p, std::size_t(pptr() - p));
            if (n < 0 && errno != EINTR) error_ = errno;
            if (n > 0) p += n;
        }
        setp(buf_, buf_ + sizeof buf_);
        return error_ == 0 ? 0 : -1;
    }

private:
    char buf_[1 << 16];
    int error_ = 0;
};

int finishOutput(StdoutBuffer& out, int rc) {
    std::cout.flush();
    if (out.error() == 0) return rc;
    failFile(systemFailure("standard output", out.error()));
    return rc == 0 ? 1 : rc;
}

// The general help: how to call the tool and every command's usage line.
std::string generalUsage() {
    std::string text = "usage: velodat-cli COMMAND [ARGUMENTS] [--ini PATH] [--ref-date YYYY-MM-DD] "
                       "[--json]\n"
                       "       velodat-cli COMMAND --help | --help | --version\n\ncommands:\n";
    for (const auto& c : kCommands) text += std::string("  ") + c.usage + "\n";
    return text;
}

const Command* findCommand(const std::string& name) {
    for (const auto& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// Wrong usage: what is wrong, then the usage it breaks, on stderr.
int generalUsageError(const std::string& what, const std::string& usageText) {
    std::cerr << "velodat-cli: " << shownName(what) << "\n" << usageText;
    return 2;
}

int runHelp(const Options& o) {
    const auto names = positional(o);
    if (names.empty()) return std::cout << generalUsage() << "\n" << sharedOptionsHelp(), 0;
    const Command* c = names.size() == 1 ? findCommand(names[0]) : nullptr;
    if (!c) return generalUsageError("help: no command " + names.back(), generalUsage());
    std::cout << commandHelp(*c);
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) return generalUsageError("no command given", generalUsage());
    const std::string& name = args[0];
    if (name == "--help" || name == "-h") return std::cout << generalUsage(), 0;
    if (name == "--version") return std::cout << "velodat-cli " VD_VERSION_TEXT "\n", 0;
    const Command* c = findCommand(name);
    if (!c)
        return generalUsageError((name.starts_with("-") ? "unknown option " : "unknown command ") + name,
                          generalUsage());
    ParsedArgs parsed = parseArguments(*c, {args.begin() + 1, args.end()});
    parsed.options.usage = c->usage;
    if (!parsed.error.empty()) return usageError(parsed.options, name + ": " + parsed.error);
    if (parsed.help) return std::cout << commandHelp(*c), 0;
    return c->run ? c->run(parsed.options) : runHelp(parsed.options);
}

} // namespace

} // namespace vd::cli

int main(int argc, char** argv) {
    using namespace vd::cli;
    // Past the file size limit a write then fails with EFBIG, which the command reports naming
    // the file, instead of the signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    StdoutBuffer out;
    std::streambuf* old = std::cout.rdbuf(&out);
    const int rc = finishOutput(out, run({argv + 1, argv + argc}));
    std::cout.rdbuf(old);
    return rc;
}
