// velodat-cli: the batch and scripting face of the core.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

#include <unistd.h>
#include <set>

#include "commands.h"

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
static const Command kCommands[] = {
    {"kind", "velodat-cli kind FILE", cmdKind},
    {"tour", "velodat-cli tour FILE [--number N] [--json]", cmdTour},
    {"save", "velodat-cli save IN -o OUT.tur [--number N]", cmdSave},
    {"export", "velodat-cli export IN --format csv|tcx|fit [-o OUT] [--number N]", cmdExport},
    {"vx-convert", "velodat-cli vx-convert RECORDING [-o OUT.txt]", cmdVxConvert},
    {"vx-list", "velodat-cli vx-list ARCHIVE", cmdVxList},
    {"tours", "velodat-cli tours FILE [--json]", cmdTours},
    {"raw", "velodat-cli raw IN -o OUT.dat", cmdRaw},
    {"firmware", "velodat-cli firmware FILE [--json]", cmdFirmware},
    {"tav5-settings", "velodat-cli tav5-settings FILE [--json] | --from-json J -o FILE",
     cmdTav5Settings},
    {"book", "velodat-cli book FOLDER... [--json] [--totals week|month|year]", cmdBook},
    {"help", "velodat-cli help", nullptr},
};

namespace {
const std::set<std::string> kValueOptions = {"-o", "--number", "--format", "--from-json", "--totals"};
}

std::string optionValue(const Options& o, const std::string& name) {
    for (size_t i = 0; i + 1 < o.args.size(); ++i)
        if (o.args[i] == name) return o.args[i + 1];
    return {};
}

std::vector<std::string> positional(const Options& o) {
    std::vector<std::string> out;
    for (size_t i = 0; i < o.args.size(); ++i) {
        if (kValueOptions.count(o.args[i])) {
            ++i;
            continue;
        }
        out.push_back(o.args[i]);
    }
    return out;
}

int fail(const std::string& file, const std::string& reason) {
    std::cerr << "velodat-cli: " << shownName(file) << ": " << reason << "\n";
    return 1;
}

int failFile(const FileStatus& st) { return fail(st.path, fileFaultText(st)); }

int usage(const char* usageText) {
    std::cerr << "usage: " << usageText << "\n";
    return 2;
}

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

static int finishOutput(StdoutBuffer& out, int rc) {
    std::cout.flush();
    if (out.error() == 0) return rc;
    failFile(systemFailure("standard output", out.error()));
    return rc == 0 ? 1 : rc;
}

static int printHelp() {
    std::cout << "usage: velodat-cli COMMAND [--ini PATH] [--ref-date YYYY-MM-DD] [--json] ...\n";
    for (const auto& c : kCommands) std::cout << "  " << c.usage << "\n";
    return 0;
}

} // namespace vd::cli

int main(int argc, char** argv) {
    using namespace vd::cli;
    if (argc < 2) return printHelp(), 2;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return printHelp();
    Options o;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--json") {
            o.json = true;
        } else if ((a == "--ini" || a == "--ref-date") && i + 1 < argc) {
            (a == "--ini" ? o.ini : o.refDate) = argv[++i];
        } else {
            o.args.push_back(a);
        }
    }
    for (const auto& c : kCommands) {
        if (std::strcmp(c.name, argv[1]) != 0) continue;
        // An option that takes a value but ends the line is wrong usage, not a default.
        if (!o.args.empty() && kValueOptions.count(o.args.back())) return usage(c.usage);
        StdoutBuffer out;
        std::streambuf* old = std::cout.rdbuf(&out);
        const int rc = finishOutput(out, c.run ? c.run(o) : printHelp());
        std::cout.rdbuf(old);
        return rc;
    }
    std::cerr << "velodat-cli: unknown command " << argv[1] << "\n";
    return 2;
}
