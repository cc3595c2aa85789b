// Firmware text files for the update tests: built from segment contents.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vd::test {

// Data lines of 16 bytes each, "AA BB ..." with CR LF.
inline std::string dataLines(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        out += hex;
        out += (i % 16 == 15 || i + 1 == bytes.size()) ? "\r\n" : " ";
    }
    return out;
}

inline std::string firmwareText(const std::vector<std::uint8_t>& code1,
                                const std::vector<std::uint8_t>& codeN,
                                const std::vector<std::uint8_t>& codeH) {
    return "@8000\r\n" + dataLines(code1) + "@FC00\r\n" + dataLines(codeN) + "@FFE0\r\n" +
           dataLines(codeH) + "q\r\n";
}

// count bytes that differ from their neighbours, starting from seed.
inline std::vector<std::uint8_t> pattern(std::size_t count, unsigned seed) {
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::uint8_t(seed + i * 7 + (i >> 8));
    return out;
}

} // namespace vd::test
