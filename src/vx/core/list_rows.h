// The rows of the VX data window: an archive's tour list, sorted and shown in the user's units.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tour/units.h"

namespace vd::vx {

enum ListColumn : int {
    lcNumber = 0, // running number from 1
    lcName,       // entry file name (a hidden column)
    lcDate,
    lcTime,
    lcRecTime,    // duration as the list gives it
    lcDist,       // in the user's distance unit, two decimals
    lcStartAlti,  // in the user's altitude unit
    lcMode,       // "Bike1", "Bike2", "Joggen"; empty for other numbers
    kListColumns
};

using ListRow = std::array<std::string, kListColumns>;

// Splits the tour list into lines (CR LF or LF), sorts them by text without regard to case,
// so by file name, and fills one row per line. A date or time that cannot be read shows as the
// zero date-time.
std::vector<ListRow> listRows(const std::string& tourList, const tour::TUnits& units);

} // namespace vd::vx
