/*
 * Converts text between Windows-1252 and UTF-8, escapes UTF-8 for XML and folds case for
 * searching. The functions that take UTF-8 walk it by index: ASCII takes a short path, and other
 * bytes go to decodeUtf8, whose result is both the verdict and the step. On 0 the caller deals
 * with one byte in its own way and tries again at the next, so bad input cannot stall the loop. No
 * state is kept between calls.
 */
#include "common/text_codec.h"

#include <cstdint>

namespace vd {

namespace {

// Code points of the bytes 0x80..0x9F; undefined bytes keep their own code.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, so c must be below 0x10000; cp1252ToUtf8 passes only byte values and
// kHigh entries, which all are.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Codes 0x80 to 0x9F must go through the table: U+0081 is found there and gives byte 0x81 again,
// while U+0080 has no entry and gives "?".
char toCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return char(0x80 + i);
    return '?';
}

// Length of a valid UTF-8 sequence at s[i] and its code point; 0 when invalid.
int decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    auto b = [&](std::size_t k) { return std::uint8_t(s[k]); };
    std::uint8_t lead = b(i);
    // Leads 0x80 to 0xC1 get length 0; 0xF5 and above get 3 here and are refused by the next line.
    int len = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5 || len == 0 || i + len > s.size()) return 0;
    // The mask keeps the lead's payload bits. For E2 82 AC, 0x7F >> 3 is 0x0F, so cp goes 0x2,
    // 0x82, 0x20AC.
    cp = lead & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes
    // must reach.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

char32_t smallLetter(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    // Latin Extended-A: capitals and small letters alternate, the capital first, with two
    // shifts in the order (İ at 0x130 has no small letter of its own here).
    if ((c >= 0x100 && c <= 0x12F && c % 2 == 0) || (c >= 0x132 && c <= 0x137 && c % 2 == 0) ||
        (c >= 0x139 && c <= 0x148 && c % 2 == 1) || (c >= 0x14A && c <= 0x177 && c % 2 == 0) ||
        (c >= 0x179 && c <= 0x17E && c % 2 == 1))
        return c + 1;
    if (c == 0x178)
        return 0xFF;
    // 0x3A2 is no letter, and adding 0x20 would turn it into the final sigma 0x3C2.
    if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    // The final sigma is the same letter as the small one.
    if (c == 0x3C2)
        return 0x3C3;
    // Greek capitals with tonos.
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

} // namespace

std::u32string foldCase(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = std::uint8_t(utf8[i]);
        const int len = cp < 0x80 ? 1 : decodeUtf8(utf8, i, cp);
        if (len == 0) {
            // Takes the byte from the text again, since a failed decodeUtf8 may have changed cp.
            // Byte 0xFF becomes 0x1100FF, which no decoded character can equal.
            out += char32_t(0x110000 + std::uint8_t(utf8[i++]));
            continue;
        }
        out += smallLetter(cp);
        i += std::size_t(len);
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto c = std::uint8_t(ch);
        appendUtf8(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char32_t(c));
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (std::uint8_t(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        char32_t cp = 0;
        int len = decodeUtf8(utf8, i, cp);
        if (len == 0) {
            out += utf8[i++];
            continue;
        }
        out += toCp1252(cp);
        i += len;
    }
    return out;
}

std::string xmlText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char ch = utf8[i];
        if (std::uint8_t(ch) < 0x80) {
            ++i;
            switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t':
            case '\n':
            case '\r': out += ch; break;
            default:
                if (std::uint8_t(ch) >= 0x20) out += ch;
            }
            continue;
        }
        char32_t cp = 0;
        const int len = decodeUtf8(utf8, i, cp);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        // Copies the source bytes, already checked by decodeUtf8, so four-byte characters pass
        // too, which appendUtf8 could not write.
        if (cp != 0xFFFE && cp != 0xFFFF) out.append(utf8.substr(i, std::size_t(len)));
        i += std::size_t(len);
    }
    return out;
}

} // namespace vd
