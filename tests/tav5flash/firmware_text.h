// Firmware texts and files for the flasher tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <zlib.h>

namespace vd::test {

// The byte a test firmware holds at an address.
inline std::uint8_t firmwareByte(std::uint32_t address) {
    return std::uint8_t((address * 7) ^ (address >> 8) ^ 0x5A);
}

struct TextBlock {
    std::uint32_t address;
    std::uint32_t count;
};

// Address records and data lines (16 bytes a line) of the blocks.
inline std::string blocksText(std::initializer_list<TextBlock> blocks) {
    std::string out;
    char buf[8];
    for (const TextBlock& b : blocks) {
        std::snprintf(buf, sizeof buf, "@%04X\n", unsigned(b.address));
        out += buf;
        for (std::uint32_t i = 0; i < b.count; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", unsigned(firmwareByte(b.address + i)));
            out += buf;
            out += (i % 16 == 15 || i + 1 == b.count) ? "\n" : " ";
        }
    }
    return out;
}

// A section: marker line (none when empty), blocks and the "q" that ends it.
inline std::string sectionText(const std::string& title, std::initializer_list<TextBlock> blocks) {
    return (title.empty() ? "" : title + "\n") + blocksText(blocks) + "q\n";
}

inline std::string gzipped(const std::string& text) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, uLong(text.size())) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = uInt(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The two-processor firmware the flashing tests use: the data processor 0xFC00..0xFFFF
// (8 pages), the main processor 0xFE00..0xFFFF (4 pages).
inline std::string twoProcessorFirmware() {
    return sectionText("[DP Test Data Processor]", {{0xFC10, 0x3F0}}) +
           sectionText("[MP Test Main Processor]", {{0xFE00, 0x1E0}});
}

} // namespace vd::test
