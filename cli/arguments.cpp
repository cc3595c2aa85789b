/*
 * Turns a command's arguments into options and operands, and prints its help, both driven by the
 * command's usage line. Parsing and help each walk the options read from that line and leave out
 * the shared ones, which are registered and described separately. Parsing then rebuilds the
 * argument list in the order it was typed, so a command can read either the looked-up values or
 * the sequence. The table of meanings serves the help text alone: an option missing there still
 * parses.
 */
#include "arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

#include "usage_grammar.h"

namespace vd::cli {

namespace {

struct Described {
    const char* name;
    const char* value;
    const char* help;
};

// The options every command takes; a usage line may name them too.
constexpr Described kShared[] = {
    {"--ini", "PATH", "read rider data and units from this settings file (default: built-in)"},
    {"--ref-date", "YYYY-MM-DD", "reference date of a raw-data file instead of the file's own"},
    {"--json", "", "print one JSON object instead of text"},
    {"-h, --help", "", "print this help and exit"},
};

// What the options of several commands mean; an option without a line here is shown bare.
const std::map<std::string, std::string> kMeaning = {
    {"-o", "the file to write"},
    {"--number", "the tour with this running number of a raw-data file (from 1)"},
    {"--format", "the export format"},
    {"--totals", "the period of the totals (default: year)"},
    {"--load", "the training load per day: TRIMP, fitness, fatigue and form"},
    {"--bikes", "the bikes with their distance and their components' service state"},
    {"--bests", "the best rides per year and of all time"},
    {"--bikes-file", "the bike list to read (default: the user's, $XDG_DATA_HOME/velodat/bikes.json)"},
    {"--tz", "the time zone the tour was ridden in (default: the settings', else the computer's)"},
    {"--from-json", "the JSON object to encode"},
    {"--port", "the device's line: a device path or a COM name of the settings file"},
    {"--usb", "the USB cable instead of a port"},
    {"--baud", "the line speed"},
    {"--progress", "progress as plain lines on standard error"},
    {"--device", "the device family (default: the settings file's device mode)"},
    {"--read", "read the records of the TAV5 on the line"},
    {"--write", "send this settings file's records to the TAV5 on the line"},
    {"--set-clock", "send the computer's time and date with them"},
    {"--ant", "the ANT stick's tty (default: as the import windows find it)"},
    {"--yes", "delete without asking"},
    {"--all", "import also the tours the archive holds already"},
};

// Must agree with the shared options registered in parseArguments and listed in kShared. One
// missing here but named in a usage line would be registered twice, and CLI11 throws on that
// outside the try block.
bool isShared(const std::string& name) {
    return name == "--ini" || name == "--ref-date" || name == "--json" || name == "-h" ||
           name == "--help";
}

// The help text starts at column 26. "  --ref-date YYYY-MM-DD" is 23 characters and gets three
// spaces; a left part of 26 or more keeps its own line and the help goes below it.
std::string optionLine(const std::string& names, const std::string& value, bool optional,
                       const std::string& help) {
    std::string left = "  " + names;
    if (!value.empty()) left += optional ? " [" + value + "]" : " " + value;
    if (help.empty()) return left + "\n";
    if (left.size() < 26) left.resize(26, ' ');
    else left += "\n" + std::string(26, ' ');
    return left + help + "\n";
}

} // namespace

ParsedArgs parseArguments(const Command& command, const std::vector<std::string>& args) {
    ParsedArgs parsed;
    Options& o = parsed.options;
    CLI::App app{"", command.name};
    // Removes CLI11's own help flag, which would end the parse with an exception; the plain flag
    // added next is only counted.
    app.set_help_flag();
    auto* help = app.add_flag("-h,--help");
    app.add_option("--ini", o.ini);
    app.add_option("--ref-date", o.refDate);
    app.add_flag("--json", o.json);

    std::map<const CLI::Option*, UsageOption> declared;
    for (const UsageOption& option : optionsOfUsage(command.usage)) {
        if (isShared(option.name)) continue;
        // No variable is bound here: the values are read from the option's results after the
        // parse.
        CLI::Option* opt = option.value.empty()
                               ? app.add_flag(option.name)
                               : app.add_option(option.name)
                                     ->expected(option.optionalValue ? 0 : 1, 1)
                                     ->type_name(option.value);
        declared[opt] = option;
    }
    auto* operands = app.add_option("operands", o.operands)->expected(0, -1);

    // Everything after "--" is an operand, even when it begins with a dash.
    const auto mark = std::find(args.begin(), args.end(), "--");
    // CLI11 takes a vector of arguments from its back, so the first argument has to come last.
    std::vector<std::string> reversed(args.begin(), mark);
    std::reverse(reversed.begin(), reversed.end());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // A bad argument wins over --help, since the help flag is looked at only after a parse
        // that succeeds.
        parsed.error = e.what();
        return parsed;
    }
    if (mark != args.end()) o.operands.insert(o.operands.end(), mark + 1, args.end());
    parsed.help = help->count() > 0;

    // The arguments again in their order, each option under the name its usage line gives.
    std::map<const CLI::Option*, std::size_t> taken;
    // Counts the operands already placed. For "a --tz X -- -b" with --tz in the usage line, the
    // loop places a, --tz and X, and the insert after it adds -b; the "--" itself is dropped.
    std::size_t operand = 0;
    for (const CLI::Option* opt : app.parse_order()) {
        if (opt == operands) {
            if (operand < o.operands.size()) o.args.push_back(o.operands[operand++]);
            continue;
        }
        // Shared options are not in this map, so they reach neither the given values nor the
        // ordered list.
        const auto option = declared.find(opt);
        // "--yes=false" is a flag not given.
        if (option == declared.end() || opt->count() == 0) continue;
        // The lookup creates the entry, so a flag is recorded too, with an empty value.
        std::string& value = o.given[option->second.name];
        o.args.push_back(option->second.name);
        if (option->second.value.empty()) continue;
        // An option's nth appearance takes its nth result.
        if (const std::size_t k = taken[opt]++; k < opt->results().size()) {
            value = opt->results()[k];
            o.args.push_back(value);
        }
    }
    o.args.insert(o.args.end(), o.operands.begin() + std::ptrdiff_t(operand), o.operands.end());
    return parsed;
}

std::string commandHelp(const Command& command) {
    std::string text = std::string("usage: ") + command.usage + "\n";
    // The summary may be null or empty; its line is then left out.
    if (command.summary && *command.summary) text += std::string(command.summary) + "\n";
    std::string own;
    for (const UsageOption& option : optionsOfUsage(command.usage)) {
        if (isShared(option.name)) continue;
        const auto meaning = kMeaning.find(option.name);
        own += optionLine(option.name, option.value, option.optionalValue,
                          meaning == kMeaning.end() ? "" : meaning->second);
    }
    if (!own.empty()) text += "\noptions:\n" + own;
    return text + "\n" + sharedOptionsHelp();
}

std::string sharedOptionsHelp() {
    std::string text = "options of every command:\n";
    for (const Described& d : kShared) text += optionLine(d.name, d.value, false, d.help);
    return text;
}

} // namespace vd::cli
