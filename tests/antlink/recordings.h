// Recording files for the ANT tests: (N + 1) * 64 bytes with the block count in bytes 13-14,
// a start date in bytes 0-6 and a pattern elsewhere that differs from file to file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vd::antlink::test {

inline std::vector<std::uint8_t> makeRecording(std::uint16_t blocks, int seed) {
    std::vector<std::uint8_t> b((std::size_t(blocks) + 1) * 64);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = std::uint8_t(i * 7 + seed * 31 + (i >> 8));
    // 2007-12-05 10:20:30 in swapped BCD (first digit in the low nibble).
    const std::uint8_t start[] = {0x02, 0x70, 0x21, 0x50, 0x01, 0x02, 0x03};
    std::copy(std::begin(start), std::end(start), b.begin());
    b[13] = std::uint8_t(blocks);
    b[14] = std::uint8_t(blocks >> 8);
    return b;
}

inline void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace vd::antlink::test
