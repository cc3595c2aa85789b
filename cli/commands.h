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
// then returns usageError(o, "what is wrong") or operandError(o, ...) itself: wrong usage always
// says what is wrong before it shows the usage.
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
    std::string command;                      // the command's name, as messages name it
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
// "-" as a file to write: standard output (for "-" as a file to read, the command gets a path
// of standard input's bytes, which shownFile names "standard input").
inline constexpr const char* kStandardStream = "-";
// Whether the path is the one standard input's bytes were put at.
bool isStandardInput(const std::string& path);
// The file as messages and logs name it: control characters escaped, standard input by name.
std::string shownFile(const std::string& path);
// Writes bytes to the file at path, or to standard output for "-".
FileStatus writeOutput(const std::string& path, std::string_view bytes);
// Prints "velodat-cli: FILE: reason" on stderr (control characters in FILE escaped) and returns 1.
int fail(const std::string& file, const std::string& reason);
// The same for a file that could not be read or written, with the reason why.
int failFile(const FileStatus& st);
// Wrong usage the command found: "velodat-cli: COMMAND: WHAT" and its usage line on stderr;
// returns 2.
int usageError(const Options& o, const std::string& what);
// Wrong usage for a count of operands other than wanted: "missing FILE" or "extra operand X".
int operandError(const Options& o, std::size_t wanted, const std::string& what);

} // namespace vd::cli
