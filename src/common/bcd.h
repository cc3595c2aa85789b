// Packed decimal (BCD): one decimal digit per nibble, the most significant digit in the highest
// nibble, as device headers, clocks and counters store them (0x2004 is the year 2004).
#pragma once

#include <cstdint>
#include <optional>

namespace vd {

// The value of the lowest `digits` nibbles of v; nothing when one of them is above 9.
constexpr std::optional<unsigned> fromBcd(std::uint32_t v, int digits) {
    unsigned value = 0;
    for (int i = digits - 1; i >= 0; --i) {
        unsigned nibble = (v >> (4 * i)) & 0xF;
        if (nibble > 9)
            return std::nullopt;
        value = value * 10 + nibble;
    }
    return value;
}

// The lowest `digits` decimal digits of value as packed decimal.
constexpr std::uint32_t toBcd(unsigned value, int digits) {
    std::uint32_t v = 0;
    for (int i = 0; i < digits; ++i) {
        v |= std::uint32_t(value % 10) << (4 * i);
        value /= 10;
    }
    return v;
}

} // namespace vd
