/*
 * Turns the text of a tour list into display rows. The text is cut into lines, the lines are
 * sorted, and each line is cut at its tabs into fields that the small parsers here read and the
 * units object formats. A field that cannot be read does not drop its row: it shows as zero, or as
 * empty text for the mode.
 */
#include "vx/core/list_rows.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "common/datetime.h"
#include "vx/core/name_order.h"

namespace vd::vx {
namespace {

// Empty parts are kept, so "a", two tabs and "b" give three parts and later fields stay in their
// columns. Text without the separator comes back as one part.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The whole text must be a number that fits an int: "12x", " 12" and "+12" give nothing, while
// "-12" is accepted.
std::optional<int> number(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Three numbers with the separator, as "dd.mm.yyyy" or "hh:mm:ss".
std::optional<std::array<int, 3>> triple(const std::string& s, char sep) {
    auto parts = split(s, sep);
    if (parts.size() != 3) return std::nullopt;
    std::array<int, 3> v{};
    for (int i = 0; i < 3; ++i) {
        auto n = number(parts[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return v;
}

DateTime dateOf(const std::string& s) {
    auto d = triple(s, '.');
    // The text has the day first, encodeDate takes the year first.
    return d ? encodeDate((*d)[2], (*d)[1], (*d)[0]).value_or(0) : 0;
}

DateTime timeOf(const std::string& s) {
    auto t = triple(s, ':');
    return t ? encodeTime((*t)[0], (*t)[1], (*t)[2]).value_or(0) : 0;
}

std::string modeName(const std::string& field) {
    static const char* const kNames[] = {"Bike1", "Bike2", "Joggen"};
    auto mode = number(field);
    return mode && *mode >= 0 && *mode < 3 ? kNames[*mode] : "";
}

} // namespace

std::vector<ListRow> listRows(const std::string& tourList, const tour::TUnits& units) {
    std::vector<std::string> lines;
    for (std::string& line : split(tourList, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    // Sorting comes before the numbering below, so the running numbers follow the displayed order.
    std::sort(lines.begin(), lines.end(), lessNoCase);

    std::vector<ListRow> rows;
    for (const std::string& line : lines) {
        auto f = split(line, '\t');
        // A short line gets empty fields and a long one loses its surplus, so f[0] to f[6] exist
        // for every line.
        f.resize(7);
        ListRow row;
        row[lcNumber] = std::to_string(rows.size() + 1);
        row[lcName] = f[0];
        row[lcDate] = units.DateText(dateOf(f[1]));
        row[lcTime] = units.TimeText(timeOf(f[2]));
        row[lcRecTime] = f[3];
        // The list's distance is in hundredths of a km, that is in units of 10 m.
        row[lcDist] = units.DistText(number(f[4]).value_or(0)).text;
        row[lcStartAlti] = units.AltiText(number(f[5]).value_or(0)).text;
        row[lcMode] = modeName(f[6]);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vd::vx
