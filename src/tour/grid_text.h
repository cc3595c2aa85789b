// Texts of the sample table, formatted from the cells' values when they are shown.
#pragma once

#include <string>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour {

// Header texts of a column: row 0 the name, row 1 the unit in the user's units.
std::string GridHeaderText(int row, int col, const TUnits& units);
// Width of a column of the sample table in pixels.
int GridColumnWidth(int col);

// Text of one cell of a slot's grid. Rows 0 and 1 give the header texts; a cell never written
// or holding the no-value mark is empty.
std::string GridCellText(const TTourData& tour, int slot, int row, int col, const TUnits& units);

} // namespace vd::tour
