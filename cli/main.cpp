// velodat-cli: the batch and scripting face of the core.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "arguments.h"
#include "commands.h"
#include "json.h"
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
     "file, 4 ZIP archive, 5 FIT activity, 6 TCX, 7 GPX."},
    {"tour", "velodat-cli tour FILE [--number N] [--tz ZONE] [--json]", cmdTour,
     "One tour loaded as a tour window loads it, with its derived values."},
    {"save", "velodat-cli save IN -o OUT.tur [--number N]", cmdSave,
     "A tour written as a tour file, byte for byte what \"Speichern unter\" writes."},
    {"export", "velodat-cli export IN --format csv|tcx|fit [-o OUT] [--number N] [--tz ZONE] [--json]",
     cmdExport,
     "A tour exported for other training software: CSV, Training Center XML or FIT."},
    {"vx-convert", "velodat-cli vx-convert RECORDING [-o OUT.txt]", cmdVxConvert,
     "A VX recording file converted into a VX text file (default: beside it, \".txt\")."},
    {"vx-list", "velodat-cli vx-list ARCHIVE [--json]", cmdVxList,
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
    {"tav4pro-update",
     "velodat-cli tav4pro-update FILE (--port PORT | --usb) [--progress] [--json]",
     cmdTav4ProUpdate, "The TAV4Pro firmware update run as its window runs it."},
    {"book",
     "velodat-cli book FOLDER... [--json] [--totals week|month|year] [--load] [--bikes] "
     "[--bests] [--bikes-file PATH]",
     cmdBook,
     "One row per ride in the folders, oldest first, then the totals per period; with --load the "
     "training load per day, with --bikes the bikes and their components (from PATH, default "
     "the user's bike list), with --bests the best rides per year and of all time."},
    {"vx-device",
     "velodat-cli vx-device list|download N|import|delete [--ant DEVICE] [-o OUT] [--all] "
     "[--yes] [--progress] [--json]",
     cmdVxDevice,
     "A VX8.x over the ANT stick: its tours listed, one downloaded, the new ones (or all) added "
     "to the raw-data archive, or its memory deleted."},
    {"help", "velodat-cli help [COMMAND]", nullptr, "This help, or the help of a command."},
};

std::string optionValue(const Options& o, const std::string& name) {
    const auto it = o.given.find(name);
    return it == o.given.end() ? std::string() : it->second;
}

bool hasOption(const Options& o, const std::string& name) { return o.given.count(name) > 0; }

std::vector<std::string> positional(const Options& o) { return o.operands; }

namespace {

// The path standard input's bytes were put at, once a command reads "-".
std::string gStandardInput;

// Reads standard input whole into an unnamed file in memory, so that a reader that looks at a
// file twice (its kind, then its content) sees the same bytes as from a named file.
FileStatus takeStandardInput(std::string& path) {
    constexpr std::size_t kMaxBytes = std::size_t(1) << 30;
    const int fd = ::memfd_create("velodat-stdin", MFD_CLOEXEC);
    if (fd < 0) return systemFailure("standard input", errno);
    std::size_t total = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemFailure("standard input", errno);
        if (n == 0) break;
        total += std::size_t(n);
        if (total > kMaxBytes) return {FileFault::TooLarge, 0, "standard input"};
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buf + done, std::size_t(n - done));
            if (w < 0 && errno != EINTR) return systemFailure("standard input", errno);
            if (w > 0) done += w;
        }
    }
    path = "/proc/self/fd/" + std::to_string(fd);
    return {};
}

} // namespace

bool isStandardInput(const std::string& path) {
    return !gStandardInput.empty() && path == gStandardInput;
}

std::string shownFile(const std::string& path) {
    return isStandardInput(path) ? "standard input" : shownName(path);
}

FileStatus writeOutput(const std::string& path, std::string_view bytes) {
    if (path != kStandardStream) return writeFile(path, bytes);
    // A failed write to standard output is told when the program ends, with its reason.
    std::cout.write(bytes.data(), std::streamsize(bytes.size()));
    return {};
}

int fail(const std::string& file, const std::string& reason) {
    std::cerr << "velodat-cli: " << shownFile(file) << ": " << reason << "\n";
    return 1;
}

int failFile(const FileStatus& st) { return fail(st.path, fileFaultText(st)); }

namespace {

// The commands whose operands are no files: "-" is no standard input there.
bool operandsAreFiles(const std::string& command) {
    return command != "book" && command != "vx-device" && command != "help";
}

// Puts standard input's bytes where the command reads "-": an operand, or the value of an option
// that names a file to read. Returns 0, or the exit status after saying why it cannot.
int readStandardInput(Options& o) {
    std::vector<std::string*> dashes;
    if (operandsAreFiles(o.command))
        for (std::string& operand : o.operands)
            if (operand == kStandardStream) dashes.push_back(&operand);
    for (const char* option : {"--from-json", "--write"})
        if (auto it = o.given.find(option); it != o.given.end() && it->second == kStandardStream)
            dashes.push_back(&it->second);
    if (dashes.empty()) return 0;
    if (dashes.size() > 1) return usageError(o, "standard input (-) can be read only once");
    if (const FileStatus read = takeStandardInput(gStandardInput); !read.ok()) return failFile(read);
    *dashes.front() = gStandardInput;
    return 0;
}

} // namespace

int usageError(const Options& o, const std::string& what) {
    std::cerr << "velodat-cli: " << o.command << ": " << shownName(what) << "\n"
              << "usage: " << o.usage << "\n";
    return 2;
}

int operandError(const Options& o, std::size_t wanted, const std::string& what) {
    const std::vector<std::string>& given = o.operands;
    if (given.size() < wanted) return usageError(o, "missing " + what);
    return usageError(o, "extra operand '" + given[wanted] + "'");
}

namespace {

// Standard output for the commands: it remembers why the first write failed, so that a full disk
// or a closed pipe behind it ends the program as a failure with its reason, not as a success.
class StdoutBuffer : public std::streambuf {
public:
    StdoutBuffer() { setp(buf_, buf_ + sizeof buf_); }
    ~StdoutBuffer() override { sync(); }
    int error() const { return error_; }
    // Whether the command wrote anything at all.
    bool used() const { return flushed_ > 0 || pptr() > pbase(); }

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
            if (n > 0) p += n, flushed_ += std::size_t(n);
        }
        setp(buf_, buf_ + sizeof buf_);
        return error_ == 0 ? 0 : -1;
    }

private:
    char buf_[1 << 16];
    int error_ = 0;
    std::size_t flushed_ = 0;
};

// Standard error for the commands: passed on as it comes, keeping the first message line
// ("velodat-cli: ..."), the reason a --json run gives when the command printed no document.
class StderrTap : public std::streambuf {
public:
    std::string firstMessage() {
        const std::lock_guard lock(mutex_);
        return first_;
    }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // A device session's own thread may write while the command does.
        const std::lock_guard lock(mutex_);
        // Only the first message is kept; a progress bar redrawn with "\r" grows no line.
        for (std::streamsize i = 0; i < n && first_.empty(); ++i) {
            if (s[i] == '\r') line_.clear();
            if (s[i] != '\n') {
                if (s[i] != '\r' && line_.size() < kMaxLine) line_ += s[i];
                continue;
            }
            if (first_.empty() && line_.starts_with(kPrefix)) first_ = line_.substr(kPrefix.size());
            line_.clear();
        }
        for (std::streamsize done = 0; done < n;) {
            const ssize_t w = ::write(STDERR_FILENO, s + done, std::size_t(n - done));
            if (w < 0 && errno != EINTR) break;
            if (w > 0) done += w;
        }
        return n;
    }

private:
    static constexpr std::string_view kPrefix = "velodat-cli: ";
    static constexpr std::size_t kMaxLine = 4096;
    std::mutex mutex_;
    std::string line_;
    std::string first_;
};

// With --json every run prints one document with "ok": a command that printed none gets
// {"ok":true} on success and {"ok":false,"error":why} on failure.
void jsonFallback(const StdoutBuffer& out, StderrTap& err, int rc) {
    if (out.used()) return;
    JsonWriter j;
    j.beginObject().key("ok").value(rc == 0);
    if (rc != 0) j.key("error").value(err.firstMessage());
    std::cout << j.endObject().str() << "\n";
}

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

// Whether the run asked for JSON; set once its arguments are read (a usage error found while
// reading them counts "--json" among the words).
bool gJson = false;

int run(const std::vector<std::string>& args) {
    gJson = std::find(args.begin(), args.end(), "--json") != args.end();
    if (args.empty()) return generalUsageError("no command given", generalUsage());
    const std::string& name = args[0];
    if (name == "--help" || name == "-h") return std::cout << generalUsage(), 0;
    if (name == "--version") return std::cout << "velodat-cli " VD_VERSION_NUMBER "\n", 0;
    const Command* c = findCommand(name);
    if (!c)
        return generalUsageError((name.starts_with("-") ? "unknown option " : "unknown command ") + name,
                          generalUsage());
    ParsedArgs parsed = parseArguments(*c, {args.begin() + 1, args.end()});
    parsed.options.usage = c->usage;
    parsed.options.command = name;
    gJson = gJson || parsed.options.json;
    if (!parsed.error.empty()) return usageError(parsed.options, parsed.error);
    if (parsed.help) return std::cout << commandHelp(*c), 0;
    if (parsed.options.json && optionValue(parsed.options, "-o") == kStandardStream)
        return usageError(parsed.options,
                          "-o - and --json both take standard output; name a file with -o");
    if (int rc = readStandardInput(parsed.options)) return rc;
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
    StderrTap err;
    std::streambuf* old = std::cout.rdbuf(&out);
    std::streambuf* oldErr = std::cerr.rdbuf(&err);
    int rc = run({argv + 1, argv + argc});
    if (gJson) jsonFallback(out, err, rc);
    rc = finishOutput(out, rc);
    std::cerr.rdbuf(oldErr);
    std::cout.rdbuf(old);
    return rc;
}
