/*
 * Turns pieces of text lines into numbers, dates and times, and cuts tab-separated lines into
 * fields. The number readers trim blanks, drop a leading plus and then use std::from_chars, which
 * ignores the locale; they differ in how they treat leftovers and overflow. Dates and times pass
 * through splitNumbers before they are encoded. The returned views point into the caller's text,
 * which must outlive them.
 */
#include "tour/files/text_fields.h"

#include <charconv>
#include <climits>

namespace vd::tour {

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

int leadingInt(std::string_view text) {
    text = trimBlanks(text);
    // std::from_chars takes a minus but no plus, so without this "+12" would read as 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // On overflow v stays unchanged, so the sign character picks the limit. Values that fit long
    // long but not int are clamped below.
    if (r.ec == std::errc::result_out_of_range) return text.front() == '-' ? INT_MIN : INT_MAX;
    if (r.ec != std::errc()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

std::optional<int> wholeInt(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Leftovers and overflow both give nothing: "12 km" fails here, while leadingInt reads 12.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

double leadingNumber(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0;
}

std::optional<std::array<int, 3>> splitNumbers(std::string_view text, char sep, int minParts) {
    text = trimBlanks(text);
    std::array<int, 3> parts{};
    int count = 0;
    while (true) {
        if (count == 3) return std::nullopt;
        std::size_t end = text.find(sep);
        std::string_view part = text.substr(0, end);
        // A trailing separator, as in "14:07:", leaves an empty part and fails. The length limit
        // also keeps the value far inside int.
        if (part.empty() || part.size() > 4) return std::nullopt;
        int v = 0;
        auto r = std::from_chars(part.data(), part.data() + part.size(), v);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size() || v < 0) return std::nullopt;
        parts[count++] = v;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // Parts that are absent but not required stay 0: "14:07" with minParts 2 gives {14, 7, 0}.
    if (count < minParts) return std::nullopt;
    return parts;
}

std::optional<DateTime> parseDate(std::string_view text) {
    auto p = splitNumbers(text, '.', 3);
    if (!p) return std::nullopt;
    return encodeDate((*p)[2], (*p)[1], (*p)[0]);
}

std::optional<DateTime> parseTime(std::string_view text) {
    auto p = splitNumbers(text, ':', 2);
    if (!p) return std::nullopt;
    return encodeTime((*p)[0], (*p)[1], (*p)[2]);
}

std::string_view tabField(std::string_view line, int n) {
    // Each pass drops one field with its tab: for "a\tb\tc" and n = 2, one pass leaves "b\tc", and
    // the cut below returns "b".
    for (int i = 1; i < n; ++i) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return {};
        line.remove_prefix(tab + 1);
    }
    return line.substr(0, line.find('\t'));
}

std::string_view withoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

} // namespace vd::tour
