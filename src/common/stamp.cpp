/*
 * Converts between calendar parts and a count of seconds by adding up, or taking off, whole years
 * and then whole months, with daysInYear and daysInMonth deciding leap years for both directions.
 */
#include "common/stamp.h"

namespace vd {

Stamp encodeStamp(int day, int month, int year, int hour, int minute, int second) {
    long long s = 0;
    for (int y = 1970; y < year; ++y) s += daysInYear(y) * 86400LL;
    for (int m = 1; m < month && m <= 12; ++m) s += daysInMonth(year, m) * 86400LL;
    s += day * 86400LL; // the day number itself, so that 1 January 1970 is 86400
    s += hour * 3600LL + minute * 60LL + second;
    return Stamp(s);
}

DateParts decodeStamp(Stamp stamp) {
    DateParts p;
    // Days count from 1, so the loops below step on only while days is greater than the length:
    // 365 stays 31 December 1970, 366 becomes 1 January 1971.
    long long days = stamp / 86400;
    int rest = stamp % 86400;
    p.hour = rest / 3600;
    p.minute = rest % 3600 / 60;
    p.second = rest % 60;
    int year = 1970;
    while (days > daysInYear(year)) days -= daysInYear(year++);
    int month = 1;
    while (month < 12 && days > daysInMonth(year, month)) days -= daysInMonth(year, month++);
    p.year = year;
    p.month = month;
    p.day = int(days);
    return p;
}

Stamp stampOfDay(DateTime date, int secondOfDay) {
    DateParts p = decodeDateTime(date);
    return encodeStamp(p.day, p.month, p.year, 0, 0, 0) + secondOfDay;
}

DateTime stampToDateTime(Stamp stamp) {
    if (stamp == 0) return 0;
    // 31 December 1969 is day 25568 after 30 December 1899.
    return 25568.0 + stamp / 86400.0;
}

} // namespace vd
