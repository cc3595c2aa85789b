#include "tour/cursor_values.h"

#include <algorithm>
#include <cmath>

#include "tour/sample.h"

namespace vd::tour {

namespace {

bool usable(const CursorTrack& t) {
    return t.table && t.firstRow >= 0 && t.lastRow >= t.firstRow && t.lastRow < t.table->rowCount();
}

int timeOf(const CursorTrack& t, int row) {
    return t.table->cell(row, colTime).asInt();
}
int keyOf(const CursorTrack& t, int row) {
    return t.table->cell(row, t.distanceAxis ? colDist : colTime).asInt();
}
float floatOf(const CursorTrack& t, int row, int col) {
    return t.table->cell(row, col).asFloat();
}
bool valid(float v) {
    return hasValue(v) && std::isfinite(v);
}

} // namespace

CursorPos endCursor(const CursorTrack& t) {
    if (!usable(t))
        return {};
    const int row = std::max(t.firstRow, t.lastRow - 1);
    return {row, timeOf(t, t.lastRow) - timeOf(t, row)};
}

CursorPos moveCursor(const CursorTrack& t, CursorPos from, double v) {
    if (!usable(t) || !(v <= keyOf(t, t.lastRow)))
        return {};
    int row = from.beyond() ? endCursor(t).row : std::clamp(from.row, t.firstRow, t.lastRow);
    while (row + 1 < t.lastRow && keyOf(t, row + 1) < v)
        ++row;
    while (row > t.firstRow && keyOf(t, row) > v)
        --row;
    const double past = v - keyOf(t, row);
    if (!t.distanceAxis)
        return {row, int(past)};
    // Seconds to cover the distance past the sample at the next sample's speed.
    const float speed = row < t.lastRow ? floatOf(t, row + 1, colSpeed) : 0;
    const int offset = valid(speed) && speed != 0 ? int(past * 0.01 * 3600 / speed) : 0;
    return {row, offset};
}

CursorReadout cursorReadout(const CursorTrack& t, CursorPos c) {
    if (!usable(t))
        return {};
    if (c.beyond())
        return {timeOf(t, t.lastRow), t.table->cell(t.lastRow, colDist).asInt()};
    const int row = std::clamp(c.row, t.firstRow, t.lastRow);
    const float speed = row < t.lastRow ? floatOf(t, row + 1, colSpeed) : 0;
    const double extra = valid(speed) ? double(c.offset) * speed / 36 : 0;
    return {timeOf(t, row) + c.offset, t.table->cell(row, colDist).asInt() + int(extra)};
}

float cursorValue(const CursorTrack& t, int column, CursorPos c) {
    if (!usable(t) || c.beyond() || c.row < t.firstRow || c.row > t.lastRow)
        return kNoValue;
    const float v0 = floatOf(t, c.row, column);
    if (!valid(v0))
        return kNoValue;
    if (c.offset == 0 || c.row >= t.lastRow)
        return v0;
    const float v1 = floatOf(t, c.row + 1, column);
    const int step = timeOf(t, c.row + 1) - timeOf(t, c.row);
    if (!valid(v1))
        return kNoValue;
    if (step == 0)
        return v0;
    return float(v0 + (double(v1) - v0) * c.offset / step);
}

RangeValues rangeValues(const CursorTrack& t, int column, CursorPos left, float leftValue,
                        CursorPos right, float rightValue, bool skipNonPositive) {
    double sum = 0;
    int n = 0;
    float lo = 0, hi = 0;
    auto enter = [&](float v, bool always) {
        if (!valid(v) || (skipNonPositive && !always && v <= 0))
            return;
        if (n == 0)
            lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        ++n;
    };
    if (usable(t) && !left.beyond()) {
        enter(leftValue, true);
        const int last = right.beyond() ? t.lastRow : std::min(right.row, t.lastRow);
        for (int row = std::max(left.row + 1, t.firstRow); row <= last; ++row)
            enter(floatOf(t, row, column), false);
        enter(rightValue, false);
    }
    if (n == 0)
        return {kNoValue, kNoValue, kNoValue};
    return {float(sum / n), hi, lo};
}

float valueDiff(float left, float right) {
    return valid(left) && valid(right) ? right - left : kNoValue;
}

} // namespace vd::tour
