// Calendar arithmetic and the date-time type of the tour record.
//
// A date-time is a double counting days since 30 December 1899 00:00; its fraction is the time
// of day. 0 means "no date". Dates follow the Gregorian calendar.
#pragma once

#include <optional>

namespace vd {

using DateTime = double;

struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month); // 0 for a month outside 1..12
int daysInYear(int year);
bool isValidDate(int year, int month, int day);

// Days since 30 December 1899 for a valid date; nothing for an invalid one.
std::optional<DateTime> encodeDate(int year, int month, int day);
// Fraction of a day; nothing for a time outside 0:00:00..23:59:59.
std::optional<DateTime> encodeTime(int hour, int minute, int second);
// Date and time of day of a date-time, rounded to the nearest second.
DateParts decodeDateTime(DateTime dt);

} // namespace vd
