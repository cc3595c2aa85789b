// Cursor positions on a tour's sample table and the values a graph page shows for them.
//
// A cursor stands at a table row (the sample at or before it) plus seconds past that sample, or
// beyond the tour's end. Walks start from the cursor's current row, so small moves cost a few
// rows. Values are read from the table in display units.
#pragma once

#include <climits>

#include "tour/tour_grid.h"

namespace vd::tour {

inline constexpr int kBeyondEnd = INT_MAX;

struct CursorPos {
    int row = kBeyondEnd;
    int offset = kBeyondEnd; // seconds past the row's sample
    bool beyond() const { return row == kBeyondEnd; }
};

// The sample rows firstRow..lastRow of a table, and the axis the cursor moves on.
struct CursorTrack {
    const TTourGrid* table = nullptr;
    int firstRow = kFirstDataRow;
    int lastRow = kFirstDataRow - 1;
    bool distanceAxis = false; // walk on the distance column (hundredths of the display unit)
};

// Cursor at x value v: seconds on the time axis, hundredths of a distance unit on the distance
// axis. Past the last sample it is beyond the end.
CursorPos moveCursor(const CursorTrack& t, CursorPos from, double v);

// Cursor at the tour's end: the second-to-last sample plus the last time step.
CursorPos endCursor(const CursorTrack& t);

// Elapsed seconds and distance (hundredths of the display unit) at a cursor; the distance past
// a sample is offset x the next sample's speed.
struct CursorReadout {
    int time = 0;
    int distance = 0;
};
CursorReadout cursorReadout(const CursorTrack& t, CursorPos c);

// Value of a float column at a cursor, interpolated in time; the no-value mark beyond the end or
// where a sample has none.
float cursorValue(const CursorTrack& t, int column, CursorPos c);

struct RangeValues {
    float mean, max, min; // the no-value mark when nothing counts
};
// Mean, maximum and minimum over the left cursor's value, the samples after its row up to and
// including the right cursor's row, and the right cursor's value. No-values are skipped; with
// skipNonPositive so are values <= 0, except the left cursor's value.
RangeValues rangeValues(const CursorTrack& t, int column, CursorPos left, float leftValue,
                        CursorPos right, float rightValue, bool skipNonPositive);

// right - left, or the no-value mark when either has none.
float valueDiff(float left, float right);

} // namespace vd::tour
