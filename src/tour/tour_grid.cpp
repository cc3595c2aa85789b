/*
 * Gives bounds-checked access to the table's cells and inserts or deletes rows; reads outside the
 * grid get a shared empty cell, while at() grows the grid.
 */
#include "tour/tour_grid.h"

namespace vd::tour {

namespace {
const GridCell kEmptyCell{};
}

const GridCell& TTourGrid::cell(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= kGridColumns) return kEmptyCell;
    return rows_[row][col];
}

GridCell* TTourGrid::cellPtr(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= kGridColumns) return nullptr;
    return &rows_[row][col];
}

GridCell& TTourGrid::at(int row, int col) {
    if (row < 0) row = 0;
    if (col < 0 || col >= kGridColumns) col = 0;
    // Growing can move the rows, so cell references and pointers taken earlier may no longer hold.
    if (row >= rowCount()) rows_.resize(row + 1);
    return rows_[row][col];
}

void TTourGrid::insertRow(int row) {
    if (row < 0 || row > rowCount()) return;
    rows_.insert(rows_.begin() + row, Row{});
}

void TTourGrid::deleteRow(int row) {
    // Refusing the fixed rows keeps rowCount() at 2 or more.
    if (row < kFirstDataRow || row >= rowCount()) return;
    rows_.erase(rows_.begin() + row);
}

} // namespace vd::tour
