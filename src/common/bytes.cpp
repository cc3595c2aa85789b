/*
 * Holds the float and text reads of ByteReader and the little-endian writers, which shift bytes
 * out one by one and so don't depend on the machine's byte order.
 */
#include "common/bytes.h"

#include <bit>
#include <cstring>

namespace vd {

float ByteReader::f32le() { return std::bit_cast<float>(u32le()); }

std::string ByteReader::text(std::size_t n) {
    auto raw = bytes(n);
    std::string s(raw.begin(), raw.end());
    // All n bytes are consumed even when the text ends earlier, so the next field starts
    // correctly.
    if (auto z = s.find('\0'); z != std::string::npos) s.resize(z);
    return s;
}

void putU16le(std::uint8_t* p, std::uint16_t v) {
    p[0] = v & 0xFF;
    p[1] = v >> 8;
}

void putU32le(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

void appendU16le(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void appendU32le(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void appendF32le(std::string& out, float v) { appendU32le(out, std::bit_cast<std::uint32_t>(v)); }

} // namespace vd
