// The options a command's usage line names, read from the line itself, so that the line printed
// for wrong usage and "--help" is also what the parser accepts (grammar in commands.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vd::cli {

struct UsageOption {
    std::string name;           // "-o", "--number"
    std::string value;          // "OUT", "N"; empty for a flag
    bool optionalValue = false; // "--usb [DESCRIPTION]"
};

// In the order of their first appearance; an option named twice, once as a flag and once with a
// value ("(--port PORT | --usb)" beside "--usb [DESCRIPTION]"), takes an optional value.
std::vector<UsageOption> optionsOfUsage(std::string_view usage);

} // namespace vd::cli
