// Language files of the setup window: UTF-8 text, one "id=text" per line. Blanks around the id
// and the text do not count, "\n" in a text is a line break, and lines starting with ';' or '['
// or without '=' are comments. The first line of an id wins.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vd::tav5 {

// Files above this size are not language files.
inline constexpr std::size_t kMaxLangFileBytes = 256 * 1024;

using LangTexts = std::map<std::string, std::string, std::less<>>;

LangTexts parseLangFile(std::string_view text);

} // namespace vd::tav5
