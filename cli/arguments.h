// A command's arguments read by CLI11 against the options its usage line names.
#pragma once

#include <string>
#include <vector>

#include "commands.h"

namespace vd::cli {

struct ParsedArgs {
    Options options;
    bool help = false;  // "-h" or "--help" was given
    std::string error;  // why the arguments do not fit the usage line; empty when they do
};

// args: what follows the command's name on the command line.
ParsedArgs parseArguments(const Command& command, const std::vector<std::string>& args);

// The text of "velodat-cli COMMAND --help".
std::string commandHelp(const Command& command);

// The options every command takes, for the general help.
std::string sharedOptionsHelp();

} // namespace vd::cli
