/*
 * Completes a stored month and day to a full date: inferYear picks the latest year that does not
 * put the tour after the reference date, and tourDate checks the result with encodeDate.
 */
#include "device/core/tour_date.h"

namespace vd::device {

int inferYear(const DeviceDate& header, int month, int day) {
    // With a header of 10 March 2008, a tour of 11 March belongs to 2007, one of 10 March to 2008.
    bool later = month > header.month || (month == header.month && day > header.day);
    return later ? header.year - 1 : header.year;
}

TourDate tourDate(const DeviceDate& header, int month, int day) {
    TourDate t{TourDate::Invalid, inferYear(header, month, day), month, day, 0};
    if (auto d = encodeDate(t.year, month, day)) {
        t.outcome = TourDate::Valid;
        t.date = *d;
    } else if (month == 2 && (day == 29 || day == 30) && t.year >= 2003 && t.year <= 2009) {
        t.outcome = TourDate::MovedToMarch;
        t.month = 3;
        // 30 February 2007 becomes 2 March.
        t.day = day - 28;
        t.date = encodeDate(t.year, 3, t.day).value_or(0);
    }
    return t;
}

} // namespace vd::device
