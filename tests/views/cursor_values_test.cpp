#include <gtest/gtest.h>

#include <algorithm>

#include "tour/cursor_values.h"
#include "tour/sample.h"

using namespace vd::tour;

namespace {

// Samples every 10 s at 36 km/h (100 m per 10 s = 10 hundredths of a km), heart rate rising
// by 10 per sample from 100, with no value at 40 s and 0 at 50 s.
TTourGrid tourTable() {
    TTourGrid g;
    for (int k = 0; k <= 8; ++k) {
        const int row = kFirstDataRow + k;
        g.at(row, colTime).setInt(k * 10);
        g.at(row, colDist).setInt(k * 10);
        g.at(row, colSpeed).setFloat(36);
        g.at(row, colPuls).setFloat(k == 4 ? kNoValue : k == 5 ? 0.0f : 100.0f + 10 * k);
    }
    return g;
}

} // namespace

TEST(CursorValues, WalksToTheSampleBeforeAndBeyondTheEnd) {
    TTourGrid g = tourTable();
    CursorTrack t{&g, 2, 10, false};
    CursorPos c = moveCursor(t, {2, 0}, 25);
    EXPECT_EQ(c.row, 4);
    EXPECT_EQ(c.offset, 5);
    EXPECT_EQ(moveCursor(t, c, 5).row, 2); // walking back
    EXPECT_TRUE(moveCursor(t, c, 81).beyond());
    CursorPos end = moveCursor(t, {}, 80); // from beyond back to the last time step
    EXPECT_EQ(end.row, 9);
    EXPECT_EQ(end.offset, 10);
    EXPECT_EQ(end.row, endCursor(t).row);

    CursorReadout r = cursorReadout(t, c);
    EXPECT_EQ(r.time, 25);
    EXPECT_EQ(r.distance, 25); // 20 + 5 s at 36 km/h

    CursorTrack byDist{&g, 2, 10, true};
    CursorPos d = moveCursor(byDist, {2, 0}, 35); // 0.35 km: 5 s past the sample at 30
    EXPECT_EQ(d.row, 5);
    EXPECT_EQ(d.offset, 5);
}

TEST(CursorValues, InterpolatesInTimeAndSkipsWhatHasNoValue) {
    TTourGrid g = tourTable();
    CursorTrack t{&g, 2, 10, false};
    EXPECT_FLOAT_EQ(cursorValue(t, colPuls, {3, 5}), 115);
    EXPECT_EQ(cursorValue(t, colPuls, {5, 5}), kNoValue); // next sample has none
    EXPECT_EQ(cursorValue(t, colPuls, {}), kNoValue);     // beyond the end

    // Left at 5 s (105), right at 65 s (165): samples 10..60 s lie between.
    RangeValues all = rangeValues(t, colPuls, {2, 5}, 105, {8, 5}, 165, false);
    EXPECT_FLOAT_EQ(all.max, 165);
    EXPECT_FLOAT_EQ(all.min, 0); // the sample holding 0 counts without the skip
    RangeValues positive = rangeValues(t, colPuls, {2, 5}, 105, {8, 5}, 165, true);
    EXPECT_FLOAT_EQ(positive.min, 105);
    EXPECT_FLOAT_EQ(positive.mean, (105 + 110 + 120 + 130 + 160 + 165) / 6.0f);
    EXPECT_EQ(valueDiff(105, kNoValue), kNoValue);
    EXPECT_FLOAT_EQ(valueDiff(105, 165), 60);
}

TEST(RangeIndex, AgreesWithAWalkOverEveryRow) {
    // 1000 samples with no-values, zeros and negative values; stretches of every length,
    // within one block, across two and across many.
    TTourGrid g;
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int k = 0; k < 1000; ++k) {
        const unsigned r = next() >> 16;
        const float v = r % 17 == 0 ? kNoValue : r % 13 == 0 ? 0.0f : float(int(r % 400) - 50);
        g.at(kFirstDataRow + k, colTime).setInt(k);
        g.at(kFirstDataRow + k, colPuls).setFloat(v);
    }
    const CursorTrack t{&g, kFirstDataRow, g.rowCount() - 1, false};
    for (bool skip : {false, true}) {
        const RangeIndex index(t, colPuls, skip);
        for (int trial = 0; trial < 2000; ++trial) {
            int a = kFirstDataRow + int((next() >> 8) % 1000);
            int b = kFirstDataRow + int((next() >> 8) % 1000);
            if (trial % 3 == 0)
                b = std::min(g.rowCount() - 1, a + int((next() >> 8) % 130));
            if (a > b)
                std::swap(a, b);
            double sum = 0;
            int n = 0;
            float lo = 0, hi = 0;
            for (int row = a; row <= b; ++row) {
                const float v = g.cell(row, colPuls).asFloat();
                if (!hasValue(v) || (skip && v <= 0))
                    continue;
                lo = n == 0 ? v : std::min(lo, v);
                hi = n == 0 ? v : std::max(hi, v);
                sum += v;
                ++n;
            }
            const RangeIndex::Part p = index.rows(a, b);
            ASSERT_EQ(p.n, n) << a << ".." << b;
            EXPECT_EQ(p.sum, sum);
            if (n > 0) {
                EXPECT_EQ(p.lo, lo) << a << ".." << b;
                EXPECT_EQ(p.hi, hi) << a << ".." << b;
            }
        }
    }
    EXPECT_EQ(RangeIndex(t, colPuls, false).rows(500, 400).n, 0);
    EXPECT_FALSE(RangeIndex(CursorTrack{}, colPuls, false).usable());
}

TEST(CursorValues, ComparePanelLeavesTheOwnCellsEmptyBeyondTheOwnEnd) {
    TTourGrid own = tourTable();
    TTourGrid other = tourTable();
    for (int k = 0; k <= 8; ++k)
        other.at(kFirstDataRow + k, colPuls).setFloat(90);
    const CursorTrack ownTrack{&own, 2, 10, false}, otherTrack{&other, 2, 10, false};
    const PanelValues v =
        comparePanel(ownTrack, {{3, 5}, CursorPos{}}, otherTrack, {{3, 5}, {9, 5}}, colPuls);
    EXPECT_FLOAT_EQ(v[1], 115);
    EXPECT_FLOAT_EQ(v[2], 90);
    EXPECT_FLOAT_EQ(v[3], 25); // own minus compared
    EXPECT_EQ(v[4], kNoValue); // the own tour has ended
    EXPECT_FLOAT_EQ(v[5], 90);
    EXPECT_EQ(v[6], kNoValue);
}
