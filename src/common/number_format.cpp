#include "common/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vd {

std::string formatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return value > 0 ? "INF" : value < 0 ? "-INF" : "NAN";

    // Ten significant digits, as "d.ddddddddde+XX". to_chars, unlike printf, never writes the
    // process locale's decimal mark, which Qt sets from the desktop's language.
    char sci[40];
    const auto [sciEnd, sciError] =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 9);
    std::string digits;
    const char* p = sci;
    for (; p != sciEnd && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    int exp10 = 0; // position of the first digit
    if (p != sciEnd) {
        const char* e = p + 1 + (p[1] == '+');
        std::from_chars(e, sciEnd, exp10);
    }

    // digits[i] has weight 10^(exp10 - i). Keep those with weight >= 10^-decimals.
    int keep = exp10 + 1 + decimals; // number of leading digits kept
    std::string kept;
    bool roundUp = false;
    if (keep < 0) {
        kept = "";
    } else if (keep < int(digits.size())) {
        kept = digits.substr(0, keep);
        roundUp = digits[keep] >= '5';
    } else {
        kept = digits + std::string(keep - digits.size(), '0');
    }
    // kept is the value times 10^decimals as a decimal integer text (maybe empty = 0).
    if (roundUp) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0)
            ++kept[i];
        else
            kept.insert(kept.begin(), '1');
    }
    if (int(kept.size()) < decimals + 1) kept.insert(0, decimals + 1 - kept.size(), '0');
    std::string intPart = kept.substr(0, kept.size() - decimals);
    std::string fracPart = kept.substr(kept.size() - decimals);
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);

    bool isZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !isZero) ? "-" : "";
    out += intPart;
    if (decimals > 0) out += "." + fracPart;
    return out;
}

std::string formatGeneral6(double value) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

} // namespace vd
