/*
 * Converts between calendar dates and day counts by way of one common count, the days since 1
 * January of year 1. Encoding subtracts the number of 30 December 1899 from that count, and
 * decoding adds it back before walking through years and months.
 */
#include "common/datetime.h"

#include <cmath>

namespace vd {

namespace {

// Days from 1 January of year 1 (proleptic Gregorian) to the given date, 1 January 1 being 0.
long daysFromCivil(int y, int m, int d) {
    long days = 0;
    const long py = y - 1;
    // Each full year before y gives 365 days, plus its leap days: every fourth year, less the
    // centuries, plus every fourth century.
    days = py * 365 + py / 4 - py / 100 + py / 400;
    for (int i = 1; i < m; ++i) days += daysInMonth(y, i);
    return days + d - 1;
}

const long kDay18991230 = daysFromCivil(1899, 12, 30);

} // namespace

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int daysInYear(int year) { return isLeapYear(year) ? 366 : 365; }

bool isValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

std::optional<DateTime> encodeDate(int year, int month, int day) {
    if (!isValidDate(year, month, day)) return std::nullopt;
    return double(daysFromCivil(year, month, day) - kDay18991230);
}

std::optional<DateTime> encodeTime(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

DateParts decodeDateTime(DateTime dt) {
    DateParts p;
    // Rounding to whole seconds comes before the split, so a time just short of midnight carries
    // into the next day instead of giving 24:00.
    long long totalSec = std::llround(dt * 86400.0);
    long long days = totalSec / 86400;
    long long secs = totalSec % 86400;
    // Division truncates toward zero, so times before the epoch need a borrow: -0.25 gives -21600
    // seconds, which becomes 18:00 on 29 December 1899.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    p.hour = int(secs / 3600);
    p.minute = int(secs % 3600 / 60);
    p.second = int(secs % 60);

    long civil = long(days) + kDay18991230; // days since 1 January of year 1
    // 400-year cycles have 146097 days; walk the remainder year by year.
    long cycles = civil / 146097;
    long rest = civil % 146097;
    if (rest < 0) {
        rest += 146097;
        --cycles;
    }
    int year = int(cycles * 400) + 1;
    while (rest >= daysInYear(year)) rest -= daysInYear(year++);
    int month = 1;
    while (rest >= daysInMonth(year, month)) rest -= daysInMonth(year, month++);
    p.year = year;
    p.month = month;
    p.day = int(rest) + 1;
    return p;
}

} // namespace vd
