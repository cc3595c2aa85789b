// The commands of velodat-cli; each lives in a file of its own (cmd_<name>.cpp).
//
// Adding a command:
//   1. write `int cmdName(const Options& o)` in cli/cmd_<name>.cpp and add the file to
//      cli/CMakeLists.txt;
//   2. declare it and add its row to kCommands in cli/main.cpp:
//        {"book", "velodat-cli book FOLDER... [--json] [--totals week|month|year]", cmdBook,
//         "One row per ride in the folders, then the totals per period."},
//
// The usage line is the command's grammar: every option it names is accepted, and nothing else.
// A word after the option is its value ("-o OUT", "--totals week|month|year"), a word in brackets
// after it an optional value ("--usb [DESCRIPTION]"); an option followed by another option, a
// bracket or a parenthesis, or closing a group ("[--json]", "--usb)") is a flag. The parser
// (CLI11) accepts "--name value" and "--name=value" alike, "--" before operands that begin with a
// dash, and prints the usage on stderr (exit 2) for anything the line does not allow; "COMMAND
// --help" prints the usage line, the summary and the options.
//
// In the command:
//   optionValue(o, "--totals")  the value given (the last one), or empty;
//   hasOption(o, "--yes")       whether the option was given at all (flags, optional values);
//   positional(o)               the operands, in order (never an option or its value);
//   o.args                      every argument in order, options spelled "--name value".
// Checks the grammar cannot express (a number, one of several forms) stay in the command, which
// then returns usage(o) or usageError(o, "what is wrong") itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/file_io.h"

namespace vd::cli {

// What the command line gave a command.
struct Options {
    std::string ini;     // --ini PATH
    std::string refDate; // --ref-date YYYY-MM-DD
    bool json = false;   // --json
    std::vector<std::string> args;        // everything else, in order, "--name=v" as "--name" "v"
    std::vector<std::string> operands;    // the arguments that are no option or option value
    std::map<std::string, std::string> given; // option name (as in the usage line) -> its value
    std::string usage;                        // the command's usage line
};

// Exit status: 0 success, 1 input could not be read or decoded, 2 wrong usage.
using CommandFn = int (*)(const Options&);

struct Command {
    const char* name;
    const char* usage; // "velodat-cli NAME ...": also the list of its options (see above)
    CommandFn run;
    const char* summary = ""; // one line for "COMMAND --help"
};

// Returns the value given for an option ("-o OUT", "--number=N"), or empty.
std::string optionValue(const Options& o, const std::string& name);
// Whether the option was given, with or without a value.
bool hasOption(const Options& o, const std::string& name);
// The arguments that are neither options nor option values.
std::vector<std::string> positional(const Options& o);
// Prints "velodat-cli: FILE: reason" on stderr (control characters in FILE escaped) and returns 1.
int fail(const std::string& file, const std::string& reason);
// The same for a file that could not be read or written, with the reason why.
int failFile(const FileStatus& st);
// Prints "usage: TEXT" on stderr and returns 2.
int usage(const char* usageText);
// The same with the command's own usage line.
int usage(const Options& o);
// Wrong usage the command found: "velodat-cli: WHAT" and its usage line on stderr; returns 2.
int usageError(const Options& o, const std::string& what);

} // namespace vd::cli
