// Text order without regard to case, in which archive entries and list rows are sorted.
#pragma once

#include <algorithm>
#include <string>

namespace vd::vx {

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return asciiLower(x) < asciiLower(y); });
}

} // namespace vd::vx
