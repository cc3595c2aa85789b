// The options a usage line names: what velodat-cli accepts for each command.
#include <gtest/gtest.h>

#include "usage_grammar.h"

namespace {
using vd::cli::optionsOfUsage;
using vd::cli::UsageOption;

// Joins the options into one text with a space after each: "--json " for a flag, "-o=OUT " where a
// value is required, "--usb[=DESCRIPTION] " where it may be left out. One string comparison thus
// covers names, values, the optional mark and the order.
std::string shown(const std::vector<UsageOption>& declared) {
    std::string text;
    for (const auto& s : declared)
        text += s.name + (s.value.empty() ? "" : s.optionalValue ? "[=" + s.value + "]" : "=" + s.value) + " ";
    return text;
}

// Words that are no options, such as FILE, FOLDER... or list|download N, leave no trace in the
// expected texts, so "help [COMMAND]" gives an empty one. An option named in two forms, like
// --port, is listed once, at the place where it first appears.
TEST(UsageGrammar, ReadsFlagsValuesAndOptionalValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"velodat-cli kind FILE [--json]", "--json "},
        {"velodat-cli export IN --format csv|tcx|fit [-o OUT] [--number N]",
         "--format=csv|tcx|fit -o=OUT --number=N "},
        {"velodat-cli tav5-settings FILE [--json] | --from-json J -o FILE",
         "--json --from-json=J -o=FILE "},
        {"velodat-cli flash FILE (--port PORT | --usb [DESCRIPTION]) [--progress]",
         "--port=PORT --usb[=DESCRIPTION] --progress "},
        // A flag in one form and an option with a value in another: the value is optional.
        {"velodat-cli tav5-settings --read (--port PORT | --usb) [-o FILE] | --write FILE "
         "(--port PORT | --usb [DESCRIPTION]) [--set-clock]",
         "--read --port=PORT --usb[=DESCRIPTION] -o=FILE --write=FILE --set-clock "},
        {"velodat-cli vx-device list|download N|import|delete [--ant DEVICE] [--yes]",
         "--ant=DEVICE --yes "},
        {"velodat-cli book FOLDER... [--totals week|month|year]", "--totals=week|month|year "},
        {"velodat-cli help [COMMAND]", ""},
    };
    for (const auto& [usage, expected] : cases)
        EXPECT_EQ(shown(optionsOfUsage(usage)), expected) << usage;
}

} // namespace
