/*
 * Reads a usage line as a grammar and lists the options it declares with their values. wordOf
 * strips the outer marks from each blank-separated word and keeps them as flags. optionsOfUsage
 * then pairs an option with the word after it and merges repeats, keeping the order of first
 * appearance.
 */
#include "usage_grammar.h"

#include <algorithm>
#include <sstream>

namespace vd::cli {

namespace {

struct Word {
    std::string text;    // without the brackets, parentheses and bars around it
    bool opens = false;  // began with "[" or "("
    bool closes = false; // ended with "]" or ")"
    bool bracket = false; // began with "["
};

Word wordOf(const std::string& raw) {
    Word w;
    std::size_t begin = 0, end = raw.size();
    // Only outer marks go: "[--json]" becomes "--json" with all three flags set, while
    // "csv|tcx|fit" keeps its bars.
    while (begin < end && (raw[begin] == '[' || raw[begin] == '(' || raw[begin] == '|')) {
        if (raw[begin] != '|') w.opens = true;
        if (raw[begin] == '[' && begin == 0) w.bracket = true;
        ++begin;
    }
    while (end > begin && (raw[end - 1] == ']' || raw[end - 1] == ')' || raw[end - 1] == '|')) {
        if (raw[end - 1] != '|') w.closes = true;
        --end;
    }
    w.text = raw.substr(begin, end - begin);
    return w;
}

bool isOption(const std::string& text) {
    return text.size() > 1 && text[0] == '-' && text != "--";
}

} // namespace

std::vector<UsageOption> optionsOfUsage(std::string_view usage) {
    std::vector<Word> words;
    std::istringstream in{std::string(usage)};
    for (std::string raw; in >> raw;)
        if (Word w = wordOf(raw); !w.text.empty() || w.opens || w.closes) words.push_back(w);

    std::vector<UsageOption> declared;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!isOption(words[i].text)) continue;
        UsageOption option{words[i].text, {}, false};
        // An option that closes its group takes no value, so in "[--json] FILE" the word FILE
        // stays an operand.
        if (!words[i].closes && i + 1 < words.size()) {
            const Word& next = words[i + 1];
            if (!next.text.empty() && !isOption(next.text)) {
                if (!next.opens) {
                    option.value = next.text;
                } else if (next.bracket && next.closes) {
                    // "--usb [DESCRIPTION]" ends up here; a group opened by "(" or running over
                    // several words gives the option no value.
                    option.value = next.text;
                    option.optionalValue = true;
                }
            }
        }
        auto known = std::find_if(declared.begin(), declared.end(),
                                  [&](const UsageOption& s) { return s.name == option.name; });
        if (known == declared.end()) {
            declared.push_back(option);
        } else if (known->value.empty() != option.value.empty()) {
            if (known->value.empty()) known->value = option.value;
            // Shown once with a value and once without, in either order, the option may be given
            // both ways.
            known->optionalValue = true;
        } else {
            known->optionalValue = known->optionalValue || option.optionalValue;
        }
    }
    return declared;
}

} // namespace vd::cli
