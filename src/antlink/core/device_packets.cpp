/*
 * Converts between the device's byte layouts and the host's records. Header bytes are decoded from
 * swapped BCD, while settings are first packed into 40 bytes and then cut into a six-packet burst.
 * The digit helpers take only the decimal positions asked for, so higher digits of a value do not
 * reach the packet.
 */
#include "antlink/core/device_packets.h"

#include <cstdlib>

namespace vd::antlink {
namespace {

// Decimal digit i of v, counted from the units.
std::uint8_t digit(std::uint64_t v, int i) {
    while (i-- > 0)
        v /= 10;
    return std::uint8_t(v % 10);
}

// Two digits in one byte: digit hi in the high nibble, digit lo in the low nibble.
std::uint8_t pair(std::uint64_t v, int hi, int lo) {
    return std::uint8_t(digit(v, hi) << 4 | digit(v, lo));
}

// 2 * bytes digits of v, lowest pair first.
void pairs(std::uint8_t* out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = pair(v, 2 * i + 1, 2 * i);
}

// The tens digit sits in the low nibble, so 0x42 reads as 24.
int swappedDigits(std::uint8_t b) {
    return 10 * (b & 0x0F) + (b >> 4);
}

} // namespace

FileHeader decodeRawHeader(std::span<const std::uint8_t, kRawHeaderSize> raw) {
    FileHeader h{};
    h.year = std::uint16_t(100 * swappedDigits(raw[0]) + swappedDigits(raw[1]));
    h.month = std::uint8_t(swappedDigits(raw[2]));
    h.day = std::uint8_t(swappedDigits(raw[3]));
    h.hour = std::uint8_t(swappedDigits(raw[4]));
    h.minute = std::uint8_t(swappedDigits(raw[5]));
    h.second = std::uint8_t(swappedDigits(raw[6]));
    // Low byte first: 0x2C, 0x01 gives 300.
    h.blockCount = std::uint16_t(raw[7] | raw[8] << 8);
    return h;
}

SettingsBytes packSettings(SettingsRecord& r) {
    SettingsBytes s{};
    s[0] = r.f0;
    const std::uint8_t small[] = {r.f1, r.f2, r.f3, r.f4, r.f5};
    for (int i = 0; i < 5; ++i)
        s[1 + i] = pair(small[i], 1, 0);
    pairs(&s[6], r.f6, 2);
    pairs(&s[8], r.f8, 3);
    pairs(&s[11], r.f12, 3);
    pairs(&s[14], r.f16, 2);
    pairs(&s[16], r.f18, 2);
    // Three-digit values share bytes from here: f20 = 123 and f24 = 456 give 0x23, 0x61, 0x45 in
    // bytes 18 to 20.
    s[18] = pair(r.f20, 1, 0);
    s[19] = std::uint8_t(digit(r.f24, 0) << 4 | digit(r.f20, 2));
    s[20] = pair(r.f24, 2, 1);
    s[21] = std::uint8_t(digit(r.f30, 0) << 4 | digit(r.f28, 0));
    s[22] = pair(r.f30, 2, 1);
    pairs(&s[23], r.f32, 2);
    s[25] = pair(r.f34, 1, 0);
    s[26] = digit(r.f34, 2);
    const bool negative = r.f36 < 0;
    const std::uint64_t magnitude = std::uint64_t(std::llabs(std::int64_t(r.f36)));
    if (negative)
        r.f36 = std::int32_t(magnitude);
    pairs(&s[27], magnitude, 2);
    // The fifth digit shares this byte with the sign: -12345 gives 0x45, 0x23, 0x11 in bytes 27 to
    // 29.
    s[29] = std::uint8_t((negative ? 0x10 : 0) | digit(magnitude, 4));
    return s;
}

SettingsBurst settingsBurst(const SettingsBytes& bytes) {
    SettingsBurst b{};
    for (std::size_t p = 0; p < 5; ++p) {
        b[p * kPacketSize] = cmd::kSettings;
        for (std::size_t i = 0; i < 7; ++i)
            b[p * kPacketSize + 1 + i] = bytes[p * 7 + i];
    }
    // Five packets have carried bytes 0 to 34, which leaves five for this one; its last two bytes
    // stay zero from the initialisation.
    b[5 * kPacketSize] = cmd::kSettingsLast;
    for (std::size_t i = 0; i < 5; ++i)
        b[5 * kPacketSize + 1 + i] = bytes[35 + i];
    return b;
}

} // namespace vd::antlink
