// The marks of a tour as the marks table and the pulse page's recovery panel show them
// (after edit::CompleteMarks has tied them to their rows).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour {

inline constexpr int kMarkColumns = 8;
enum MarkColumn : int {
    mcNr = 0,    // mark number from 1;      value: Stamp
    mcDate = 1,  // date of Stamp
    mcClock = 2, // time of day of Stamp
    mcTime = 3,  // "hh:mm:ss";              value: Time
    mcDist = 4,  // display units;           value: hundredths of the display unit
    mcAlti = 5,  // display units, 0 decimals; value: the same, whole
    mcPuls = 6,  // whole number;            value: the same
    mcName = 7,  // the mark's name; the only editable column
};

// Header texts: row 0 the column name, row 1 the unit.
std::string MarkHeaderText(int row, int col, const TUnits& units);
int MarkColumnWidth(int col);

struct MarkCell {
    std::string text;
    std::optional<int> value; // the cell's 32-bit value, where the column has one
};
// Cell of the mark with index i (0 = first mark).
MarkCell MarkCellOf(const TTourSample& mark, int index, int col, const TUnits& units);

// The mark a rebuilt recovery list chooses: the last mark named like the one chosen before,
// else the first; -1 without marks.
int ChooseMarkByName(const std::vector<TTourSample>& marks, const std::string& previous);

// Heart rate at a mark and 180 s later, as whole numbers (empty without a value).
struct RecoveryTexts {
    std::string start;
    std::string recovery;
};
RecoveryTexts RecoveryTextsOf(const TTourSample& mark);

} // namespace vd::tour
