// Reading the simulator's command-line values.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace vd::sim {

// A whole decimal number from low to high; false for anything else.
inline bool parseNumber(std::string_view text, long low, long high, int& out) {
    const std::string s(text);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < low || v > high)
        return false;
    out = int(v);
    return true;
}

} // namespace vd::sim
