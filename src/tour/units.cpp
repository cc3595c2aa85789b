/*
 * Converts metric tour values into the user's units, converts input back to metric, and writes
 * dates, times and durations as text. Methods returning a ValueText give the converted number
 * unrounded beside its formatted text, so callers can go on calculating with it. The unit and
 * format choices held by TUnits pick the branch at each call; nothing is cached, so a changed
 * choice shows only in texts made afterwards.
 */
#include "tour/units.h"

#include <cstdio>

#include "common/number_format.h"

namespace vd::tour {

namespace {
std::string bracket(const char* unit, bool bracketed) {
    return bracketed ? std::string("[") + unit + "]" : std::string(unit);
}
} // namespace

ValueText TUnits::DistText(double dist10m) const {
    double v = DistValue(dist10m);
    // v is in hundredths of the unit: 1250 is shown as 12.50.
    return {v, formatFixed(v / 100.0, 2)};
}

ValueText TUnits::SpeedText(double kmh, int decimals) const {
    double v = SpeedValue(kmh);
    return {v, formatFixed(v, decimals)};
}

ValueText TUnits::AltiText(double metres) const {
    double v = AltiValue(metres);
    return {v, formatFixed(v, 0)};
}

std::string TUnits::AltiTextDec(double metres, int decimals) const {
    return formatFixed(AltiValue(metres), decimals);
}

ValueText TUnits::ClimbText(double metresPerMin, int decimals) const {
    // Only the length needs converting, as both units are per minute.
    double v = AltiValue(metresPerMin);
    return {v, formatFixed(v, decimals)};
}

ValueText TUnits::TempText(double celsius) const {
    double v = TempValue(celsius);
    return {v, formatFixed(v, 0)};
}

double TUnits::AltiToMetres(double display) const {
    return feet() ? display * kMetresPerFoot : display;
}

double TUnits::TempToCelsius(double display) const {
    // The offset comes off before scaling: 212 gives 180 * 5 / 9 = 100.
    return fahrenheit() ? (display - 32) * 5 / 9 : display;
}

std::string TUnits::DateText(DateTime dt, int format) const {
    if (format == -1) format = dateFormat_;
    DateParts p = decodeDateTime(dt);
    char buf[32];
    if (format == 1)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.month, p.day, p.year);
    else
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", p.day, p.month, p.year);
    return buf;
}

std::string TUnits::TimeText(DateTime dt, int format) const {
    if (format == -1) format = dateFormat_;
    DateParts p = decodeDateTime(dt);
    char buf[32];
    if (format == 1) {
        // Hours 0 and 12 both show as 12: 0:30 is "12:30 am", 15:30 is "03:30 pm".
        int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        std::snprintf(buf, sizeof buf, "%02d:%02d %s", h12, p.minute, p.hour < 12 ? "am" : "pm");
    } else {
        std::snprintf(buf, sizeof buf, "%02d:%02d", p.hour, p.minute);
    }
    return buf;
}

std::string TUnits::DistUnitText(bool b) const { return bracket(miles() ? "mi" : "km", b); }
std::string TUnits::SpeedUnitText(bool b) const { return bracket(miles() ? "mph" : "km/h", b); }
std::string TUnits::AltiUnitText(bool b) const { return bracket(feet() ? "ft" : "m", b); }
std::string TUnits::ClimbUnitText(bool b) const { return bracket(feet() ? "ft/min" : "m/min", b); }
std::string TUnits::TempUnitText(bool b) const {
    // The literals are split because a hex escape takes in every hex digit after it, and both F
    // and C are hex digits.
    return bracket(fahrenheit() ? "\xC2\xB0"
                                  "F"
                                : "\xC2\xB0"
                                  "C",
                   b);
}

std::string DurationText(long long seconds, unsigned flags) {
    long long h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    // 93784 s are 26:03:04, or 02:03:04 with kDurWrap24, which wins if both wrap flags are set.
    // Under kDurWrap12 hour 12 becomes 00, unlike in TimeText.
    if (flags & kDurWrap24)
        h %= 24;
    else if (flags & kDurWrap12)
        h %= 12;
    char buf[48];
    // The first part flag found in this order decides, so kDurTourWindow, which has all three set,
    // gives hours, minutes and seconds. Without a part flag the text is empty.
    if (flags & kDurHms)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    else if (flags & kDurHm)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", h, m);
    else if (flags & kDurH)
        std::snprintf(buf, sizeof buf, "%02lld", h);
    else
        return {};
    return buf;
}

} // namespace vd::tour
