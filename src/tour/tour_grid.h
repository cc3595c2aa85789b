// The sample table of one tour slot: a 32-bit value per cell.
//
// Rows 0 and 1 are fixed (channel name and unit); sample k is in row k + 2. The evaluation, the
// views and the file writer read the 32-bit values back. Cell texts are not stored: they are
// formatted when a cell is shown (GridCellText in tour/grid_text.h), so that loading and
// evaluating a long tour does not format hundreds of thousands of texts nobody looks at.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vd::tour {

enum GridColumn : int {
    colNr = 0,    // text: row - 1;       value: Stamp (int)
    colTime = 1,  // text: hh:mm:ss;      value: Time (int)
    colDist = 2,  // text: 2 decimals;    value: hundredths of the display unit (int, truncated)
    colAlti = 3,  // value: altitude in display units (float)
    colGrad = 4,  // value: gradient in % (float)
    colPuls = 5,  // value: heart rate (float)
    colSpeed = 6, // value: display units (float)
    colSkiSpeed = 7,
    colLeist = 8, // value: power in W (float)
    colCad = 9,   // value: cadence (float)
    colTemp = 10, // value: temperature in display units (float)
};
inline constexpr int kGridColumns = 11;
inline constexpr int kFirstDataRow = 2;

struct GridCell {
    std::uint32_t raw = 0;
    bool set = false; // a cell never written shows no text

    void setInt(std::int32_t v) {
        raw = static_cast<std::uint32_t>(v);
        set = true;
    }
    void setFloat(float v) {
        raw = std::bit_cast<std::uint32_t>(v);
        set = true;
    }
    void clear() { *this = GridCell{}; }
    std::int32_t asInt() const { return static_cast<std::int32_t>(raw); }
    float asFloat() const { return std::bit_cast<float>(raw); }
};

class TTourGrid {
public:
    using Row = std::array<GridCell, kGridColumns>;

    TTourGrid() { rows_.resize(kFirstDataRow); }

    int rowCount() const { return int(rows_.size()); }
    // Never fewer than the two fixed rows.
    void setRowCount(int n) { rows_.resize(n < kFirstDataRow ? kFirstDataRow : n); }
    void clear() { rows_.assign(kFirstDataRow, Row{}); }

    // Out-of-range access reads an empty cell and writes nowhere.
    const GridCell& cell(int row, int col) const;
    // The cells of a row in 0..rowCount()-1, unchecked: for loops that hold the bounds.
    const std::array<GridCell, kGridColumns>& rowCells(int row) const {
        return rows_[std::size_t(row)];
    }
    GridCell* cellPtr(int row, int col);
    // Writes a cell, growing the grid to hold the row.
    GridCell& at(int row, int col);

    void insertRow(int row);
    void deleteRow(int row);

private:
    std::vector<Row> rows_;
};

} // namespace vd::tour
