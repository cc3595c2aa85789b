/*
 * Turns axis values into cursor positions and positions into the figures of a graph's value panel.
 * moveCursor walks the table rows to a position, cursorValue interpolates a column there, and
 * rangePanel joins both cursor values with the figures RangeIndex gives for the rows between. An
 * index copies its column's values when it is built, so it must come from the same track that is
 * passed along with it. Missing values travel through as the no-value mark.
 */
#include "tour/cursor_values.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "tour/channels.h"
#include "tour/sample.h"

namespace vd::tour {

namespace {

// Guards the cell reads of the functions below. A default CursorTrack fails it, having no table
// and a last row before its first.
bool usableTrack(const CursorTrack& t) {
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
    if (!usableTrack(t))
        return {};
    // With sample times 0, 10 and 25 the result is the row of 10 with offset 15. A track of one
    // row gives that row with offset 0.
    const int row = std::max(t.firstRow, t.lastRow - 1);
    return {row, timeOf(t, t.lastRow) - timeOf(t, row)};
}

CursorPos moveCursor(const CursorTrack& t, CursorPos from, double v) {
    // Written as a negated <= so that a NaN v also ends up beyond the end.
    if (!usableTrack(t) || !(v <= keyOf(t, t.lastRow)))
        return {};
    // The old row may lie outside the track if the rows have changed since, so it is clamped
    // before any cell is read.
    int row = from.beyond() ? endCursor(t).row : std::clamp(from.row, t.firstRow, t.lastRow);
    // The comparison is strict: a v equal to the next row's key leaves the cursor on the earlier
    // row with the whole step as its offset. Coming from the right, the second loop stops on the
    // row with that key.
    while (row + 1 < t.lastRow && keyOf(t, row + 1) < v)
        ++row;
    while (row > t.firstRow && keyOf(t, row) > v)
        --row;
    const double past = v - keyOf(t, row);
    if (!t.distanceAxis)
        return {row, int(past)};
    // Seconds to cover the distance past the sample at the next sample's speed.
    const float speed = row < t.lastRow ? floatOf(t, row + 1, colSpeed) : 0;
    // Hundredths of a unit become units, then seconds: 50 past the sample at speed 30 is 0.5 *
    // 3600 / 30 = 60 s. A missing or zero speed gives offset 0 instead of a division by zero.
    const int offset = valid(speed) && speed != 0 ? int(past * 0.01 * 3600 / speed) : 0;
    return {row, offset};
}

CursorReadout cursorReadout(const CursorTrack& t, CursorPos c) {
    if (!usableTrack(t))
        return {};
    if (c.beyond())
        return {timeOf(t, t.lastRow), t.table->cell(t.lastRow, colDist).asInt()};
    const int row = std::clamp(c.row, t.firstRow, t.lastRow);
    const float speed = row < t.lastRow ? floatOf(t, row + 1, colSpeed) : 0;
    // The reverse of moveCursor's conversion: 60 s at speed 30 is 60 * 30 / 36 = 50 hundredths.
    const double extra = valid(speed) ? double(c.offset) * speed / 36 : 0;
    return {timeOf(t, row) + c.offset, t.table->cell(row, colDist).asInt() + int(extra)};
}

float cursorValue(const CursorTrack& t, int column, CursorPos c) {
    if (!usableTrack(t) || c.beyond() || c.row < t.firstRow || c.row > t.lastRow)
        return kNoValue;
    const float v0 = floatOf(t, c.row, column);
    if (!valid(v0))
        return kNoValue;
    // Exactly on a sample, or on the last row, no next row is read, so a gap after the sample does
    // not hide its value.
    if (c.offset == 0 || c.row >= t.lastRow)
        return v0;
    const float v1 = floatOf(t, c.row + 1, column);
    const int step = timeOf(t, c.row + 1) - timeOf(t, c.row);
    if (!valid(v1))
        return kNoValue;
    // Two samples with the same time would divide by zero below.
    if (step == 0)
        return v0;
    // From 100 to 110 over a 10 s step, offset 4 gives 104.
    return float(v0 + (double(v1) - v0) * c.offset / step);
}

bool skipsNonPositive(int channel) {
    return channel == chPuls || channel == chSpeed || channel == chSkiSpeed || channel == chLeist;
}

RangeIndex::RangeIndex(const CursorTrack& t, int column, bool skipNonPositive)
    : usable_(usableTrack(t)), column_(column), skip_(skipNonPositive) {
    if (!usable_)
        return;
    firstRow_ = t.firstRow;
    lastRow_ = t.lastRow;
    const int n = lastRow_ - firstRow_ + 1;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    values_.resize(n);
    // One entry more than there are rows: the leading 0 lets rows() subtract without a special
    // case for the first row.
    sums_.assign(n + 1, 0);
    counts_.assign(n + 1, 0);
    // Rounded up so that a partly filled last block is included: 130 rows take 3 blocks.
    const int blocks = (n + kBlock - 1) / kBlock;
    // The infinities are neutral for min and max, so a block without counted samples does not
    // affect the levels built on it.
    std::vector<float> lo(blocks, kInf), hi(blocks, -kInf);
    for (int k = 0; k < n; ++k) {
        const float v = floatOf(t, firstRow_ + k, column);
        const bool counts = valid(v) && !(skip_ && v <= 0);
        values_[k] = counts ? v : std::numeric_limits<float>::quiet_NaN();
        sums_[k + 1] = sums_[k] + (counts ? v : 0);
        counts_[k + 1] = counts_[k] + (counts ? 1 : 0);
        if (counts) {
            lo[k / kBlock] = std::min(lo[k / kBlock], v);
            hi[k / kBlock] = std::max(hi[k / kBlock], v);
        }
    }
    // Sparse table over the blocks: level j holds the extremes of 2^j blocks.
    lo_.push_back(std::move(lo));
    hi_.push_back(std::move(hi));
    // Each level joins two neighbouring spans of the level before. Five blocks give levels of 5, 4
    // and 2 entries.
    for (int width = 2; width <= blocks; width *= 2) {
        // These references may dangle once push_back reallocates the outer vector, so nl and nh
        // are filled completely before they are added.
        const std::vector<float>& pl = lo_.back();
        const std::vector<float>& ph = hi_.back();
        const int count = blocks - width + 1, half = width / 2;
        std::vector<float> nl(count), nh(count);
        for (int b = 0; b < count; ++b) {
            nl[b] = std::min(pl[b], pl[b + half]);
            nh[b] = std::max(ph[b], ph[b + half]);
        }
        lo_.push_back(std::move(nl));
        hi_.push_back(std::move(nh));
    }
}

float RangeIndex::blockLo(int first, int last) const {
    // j is the largest power of two that fits. Two spans of that size, one from each end, cover
    // the stretch, and their overlap does not matter for an extreme: blocks 3..7 give j = 2 and
    // the spans 3..6 and 4..7. Needs first <= last.
    const int j = std::bit_width(unsigned(last - first + 1)) - 1;
    return std::min(lo_[j][first], lo_[j][last - (1 << j) + 1]);
}

float RangeIndex::blockHi(int first, int last) const {
    const int j = std::bit_width(unsigned(last - first + 1)) - 1;
    return std::max(hi_[j][first], hi_[j][last - (1 << j) + 1]);
}

RangeIndex::Part RangeIndex::rows(int from, int to) const {
    Part p;
    if (!usable_)
        return p;
    const int i = std::max(from, firstRow_) - firstRow_;
    const int k = std::min(to, lastRow_) - firstRow_;
    if (i > k)
        return p;
    p.sum = sums_[k + 1] - sums_[i];
    p.n = counts_[k + 1] - counts_[i];
    // Leaves lo and hi at 0 rather than handing out the infinities of an empty search.
    if (p.n == 0)
        return p;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float lo = kInf, hi = -kInf;
    auto walk = [&](int a, int b) {
        for (int r = a; r <= b; ++r) {
            const float v = values_[r];
            // False only for NaN, the mark of a sample that does not count.
            if (v == v) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    };
    const int bi = i / kBlock, bk = k / kBlock;
    // Without a whole block in between, the rows are walked directly. Otherwise only the two end
    // blocks are: index 10..300 walks 10..63 and 256..300 and takes blocks 1..3 from the table.
    if (bk - bi < 2) {
        walk(i, k);
    } else {
        walk(i, (bi + 1) * kBlock - 1);
        walk(bk * kBlock, k);
        lo = std::min(lo, blockLo(bi + 1, bk - 1));
        hi = std::max(hi, blockHi(bi + 1, bk - 1));
    }
    p.lo = lo;
    p.hi = hi;
    return p;
}

RangeValues rangeValues(const RangeIndex& index, CursorPos left, float leftValue, CursorPos right,
                        float rightValue) {
    double sum = 0;
    int n = 0;
    float lo = 0, hi = 0;
    auto merge = [&](const RangeIndex::Part& p) {
        if (p.n == 0)
            return;
        // The first counted part sets the extremes; the starting 0 must not take part in the
        // comparison.
        lo = n == 0 ? p.lo : std::min(lo, p.lo);
        hi = n == 0 ? p.hi : std::max(hi, p.hi);
        sum += p.sum;
        n += p.n;
    };
    auto enter = [&](float v, bool always) {
        if (valid(v) && (always || !(index.skipNonPositive() && v <= 0)))
            merge({v, 1, v, v});
    };
    if (index.usable() && !left.beyond()) {
        enter(leftValue, true);
        const int last = right.beyond() ? index.lastRow() : right.row;
        // Starts after the left row, since leftValue already stands for it. With both cursors on
        // one row the stretch is empty and only the two cursor values count.
        merge(index.rows(left.row + 1, last));
        enter(rightValue, false);
    }
    if (n == 0)
        return {kNoValue, kNoValue, kNoValue};
    return {float(sum / n), hi, lo};
}

RangeValues rangeValues(const CursorTrack& t, int column, CursorPos left, float leftValue,
                        CursorPos right, float rightValue, bool skipNonPositive) {
    return rangeValues(RangeIndex(t, column, skipNonPositive), left, leftValue, right, rightValue);
}

float valueDiff(float left, float right) {
    return valid(left) && valid(right) ? right - left : kNoValue;
}

PanelValues rangePanel(const CursorTrack& t, const RangeIndex& index, CursorPair c) {
    const float left = cursorValue(t, index.column(), c.left);
    const float right = cursorValue(t, index.column(), c.right);
    const RangeValues r = rangeValues(index, c.left, left, c.right, right);
    return {0, left, right, valueDiff(left, right), r.mean, r.max, r.min};
}

// valueDiff subtracts its first argument from its second, so the compared value goes first: own
// 150 and compared 140 give 10.
PanelValues comparePanel(const CursorTrack& own, CursorPair ownPos, const CursorTrack& other,
                         CursorPair otherPos, int column) {
    const float ownLeft = cursorValue(own, column, ownPos.left);
    const float otherLeft = cursorValue(other, column, otherPos.left);
    const float ownRight = cursorValue(own, column, ownPos.right);
    const float otherRight = cursorValue(other, column, otherPos.right);
    return {0,
            ownLeft,
            otherLeft,
            valueDiff(otherLeft, ownLeft),
            ownRight,
            otherRight,
            valueDiff(otherRight, ownRight)};
}

} // namespace vd::tour
