/*
 * Formats and parses the hex words that both ends of the monitor line exchange, so host and
 * simulated device share one notation.
 */
#include "device/tav4pro/monitor_protocol.h"

#include <cstdio>

namespace vd::device::tav4pro {

std::string hexWord(std::uint16_t value) {
    char text[8];
    // Pads with zeros to four digits, as the receiver counts them: 0x128 becomes "0128".
    std::snprintf(text, sizeof text, "%04X", unsigned(value));
    return text;
}

std::string commandWithWord(char command, std::uint16_t value) {
    return command + hexWord(value);
}

std::optional<std::uint16_t> parseValueAnswer(std::span<const std::uint8_t> answer) {
    unsigned value = 0;
    int digits = 0;
    for (std::uint8_t c : answer) {
        if (c == kAnswerEnd)
            break;
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        // A fifth digit is refused, not shifted in, so value always fits 16 bits.
        if (d < 0 || digits == 4)
            return std::nullopt;
        value = (value << 4) | unsigned(d);
        ++digits;
    }
    // An answer of a lone CR, or an empty one, is no value.
    if (digits == 0)
        return std::nullopt;
    return std::uint16_t(value);
}

} // namespace vd::device::tav4pro
