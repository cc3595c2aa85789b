// Cursor positions on a tour's sample table and the values a graph page shows for them.
//
// A cursor stands at a table row (the sample at or before it) plus seconds past that sample, or
// beyond the tour's end. Walks start from the cursor's current row, so small moves cost a few
// rows. Values are read from the table in display units.
#pragma once

#include <array>
#include <climits>
#include <vector>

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

// Heart rate, both speeds and power leave values <= 0 out of a channel's range figures.
bool skipsNonPositive(int channel);

// Running sums and block extremes of one value column over a track's rows, so that the figures
// of any stretch of rows cost a short walk of at most two blocks instead of one over every row
// between the cursors. Built once per table and column; rebuilt when the table changes.
class RangeIndex {
public:
    RangeIndex() = default;
    // skipNonPositive: values <= 0 do not count (see skipsNonPositive).
    RangeIndex(const CursorTrack& t, int column, bool skipNonPositive);

    struct Part {
        double sum = 0;
        int n = 0; // counted samples; lo and hi are meaningful only when n > 0
        float lo = 0, hi = 0;
    };
    // Counted samples of rows from..to (clamped to the track).
    Part rows(int from, int to) const;

    bool usable() const { return usable_; }
    int column() const { return column_; }
    bool skipNonPositive() const { return skip_; }
    int lastRow() const { return lastRow_; }

private:
    static constexpr int kBlock = 64; // rows per block

    float blockLo(int first, int last) const; // extremes of blocks first..last
    float blockHi(int first, int last) const;

    bool usable_ = false;
    int column_ = 0;
    bool skip_ = false;
    int firstRow_ = 0, lastRow_ = -1;
    std::vector<float> values_;               // per row; NaN where the sample does not count
    std::vector<double> sums_;                // sums_[k]: counted values of the first k rows
    std::vector<int> counts_;                 // counts_[k]: counted samples of the first k rows
    std::vector<std::vector<float>> lo_, hi_; // level j: extremes of 2^j blocks from each block
};

struct RangeValues {
    float mean, max, min; // the no-value mark when nothing counts
};
// Mean, maximum and minimum over the left cursor's value, the samples after its row up to and
// including the right cursor's row, and the right cursor's value. No-values are skipped; with
// the index's skipNonPositive so are values <= 0, except the left cursor's value.
RangeValues rangeValues(const RangeIndex& index, CursorPos left, float leftValue, CursorPos right,
                        float rightValue);
// The same for one call, building the index of the column first.
RangeValues rangeValues(const CursorTrack& t, int column, CursorPos left, float leftValue,
                        CursorPos right, float rightValue, bool skipNonPositive);

// right - left, or the no-value mark when either has none.
float valueDiff(float left, float right);

// The lines of a diagram's value panel; line 0 is the title and carries no value.
using PanelValues = std::array<float, 7>;
struct CursorPair {
    CursorPos left, right;
};
// Own tour: value at the left and the right cursor, right minus left, then mean, maximum and
// minimum of the stretch (the index's column).
PanelValues rangePanel(const CursorTrack& t, const RangeIndex& index, CursorPair c);
// While comparing, for one column: own and compared value at the left cursor and own minus
// compared, then the same at the right cursor.
PanelValues comparePanel(const CursorTrack& own, CursorPair ownPos, const CursorTrack& other,
                         CursorPair otherPos, int column);

} // namespace vd::tour
