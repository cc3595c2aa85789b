// velodat-cli: the batch and scripting face of the core.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>

#include "commands.h"

namespace vd::cli {

// One line per command; each command's file defines its function.
int cmdKind(const Options& o);
int cmdTour(const Options& o);
int cmdSave(const Options& o);
int cmdExport(const Options& o);
int cmdVxConvert(const Options& o);
int cmdVxList(const Options& o);
int cmdTours(const Options& o);
int cmdRaw(const Options& o);
static const Command kCommands[] = {
    {"kind", "velodat-cli kind FILE", cmdKind},
    {"tour", "velodat-cli tour FILE [--number N] [--json]", cmdTour},
    {"save", "velodat-cli save IN -o OUT.tur [--number N]", cmdSave},
    {"export", "velodat-cli export IN --format csv|tcx [-o OUT] [--number N]", cmdExport},
    {"vx-convert", "velodat-cli vx-convert RECORDING [-o OUT.txt]", cmdVxConvert},
    {"vx-list", "velodat-cli vx-list ARCHIVE", cmdVxList},
    {"tours", "velodat-cli tours FILE [--json]", cmdTours},
    {"raw", "velodat-cli raw IN -o OUT.dat", cmdRaw},
    {"help", "velodat-cli help", nullptr},
};

namespace {
const std::set<std::string> kValueOptions = {"-o", "--number", "--format", "--from-json"};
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
    std::cerr << "velodat-cli: " << file << ": " << reason << "\n";
    return 1;
}

int usage(const char* usageText) {
    std::cerr << "usage: " << usageText << "\n";
    return 2;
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
        return c.run ? c.run(o) : printHelp();
    }
    std::cerr << "velodat-cli: unknown command " << argv[1] << "\n";
    return 2;
}
