/*
 * Cuts the text into lines and stores each "id=text" pair, with trim() and unescape() cleaning the
 * parts.
 */
#include "tav5setup/core/lang_file.h"

namespace vd::tav5 {

namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash before any other character, or at the end, stays as it is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

LangTexts parseLangFile(std::string_view text) {
    LangTexts texts;
    // An oversized file gives an empty map, not an error.
    if (text.size() > kMaxLangFileBytes)
        return texts;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // A last line without a line break uses up the rest, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Only the first '=' separates: "a=b=c" gives id "a" and text "b=c".
        const auto eq = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '[' || eq == std::string_view::npos)
            continue;
        const std::string_view id = trim(line.substr(0, eq));
        if (!id.empty())
            texts.emplace(std::string(id), unescape(trim(line.substr(eq + 1))));
    }
    return texts;
}

} // namespace vd::tav5
