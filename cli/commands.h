// The commands of velodat-cli; each lives in a file of its own (cmd_<name>.cpp).
#pragma once

#include <string>
#include <vector>

#include "common/file_io.h"

namespace vd::cli {

// Options shared by all commands.
struct Options {
    std::string ini;     // --ini PATH
    std::string refDate; // --ref-date YYYY-MM-DD
    bool json = false;   // --json
    std::vector<std::string> args; // everything else, in order
};

// Exit status: 0 success, 1 input could not be read or decoded, 2 wrong usage.
using CommandFn = int (*)(const Options&);

struct Command {
    const char* name;
    const char* usage;
    CommandFn run;
};

// Returns the value after "name" in args ("-o OUT", "--number N"), or empty.
std::string optionValue(const Options& o, const std::string& name);
// Whether a flag without value ("--usb", "--progress") was given.
bool hasFlag(const Options& o, const std::string& name);
// The arguments that are neither options nor option values.
std::vector<std::string> positional(const Options& o);
// Prints "velodat-cli: FILE: reason" on stderr (control characters in FILE escaped) and returns 1.
int fail(const std::string& file, const std::string& reason);
// The same for a file that could not be read or written, with the reason why.
int failFile(const FileStatus& st);
int usage(const char* usageText);

} // namespace vd::cli
