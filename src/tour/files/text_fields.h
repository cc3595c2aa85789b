// Conversions of the text lines and fields of tour files and VX text files.
//
// Numbers are read the lenient way the files were always read: the integer at the start of a
// line, 0 when there is none. Dates and times are strict: a field that is not a date or time
// converts to nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace vd::tour {

// The integer at the start of the text (after blanks), 0 when there is none; clamped to int.
int leadingInt(std::string_view text);
// The text as a whole number (blanks around it allowed); nothing when it is anything else.
std::optional<int> wholeInt(std::string_view text);
// The decimal number at the start of the text (after blanks), 0 when there is none.
double leadingNumber(std::string_view text);

// Up to three whole numbers separated by sep ("05.03.2008", "14:07", "14:07:30"); blanks around
// the text are allowed. Nothing when a part is not a number or there are fewer than minParts.
std::optional<std::array<int, 3>> splitNumbers(std::string_view text, char sep, int minParts);

// "dd.mm.yyyy" as a date; nothing for an invalid date.
std::optional<DateTime> parseDate(std::string_view text);
// "hh:mm" or "hh:mm:ss" as a fraction of a day; nothing for an invalid time.
std::optional<DateTime> parseTime(std::string_view text);

// Field n (from 1) of a tab-separated line: the text between the (n-1)-th and the n-th tab, the
// rest of the line for the last field, empty when the line has fewer fields.
std::string_view tabField(std::string_view line, int n);

// The line without one carriage return at its end.
std::string_view withoutCr(std::string_view line);

} // namespace vd::tour
