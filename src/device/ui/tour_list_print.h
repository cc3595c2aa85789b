// How the device memory window prints its tour list: the shared list printout with the totals on
// page 1, the headings in bold in a band two lines high and the cells centred.
#pragma once

#include "views/print/list_print.h"

namespace vd::device {

inline constexpr views::ListPrintStyle kTourListStyle{2, 2, true, Qt::AlignHCenter};

// Rows of the list on a page whose body holds bodyLines table lines: the heading band takes two
// lines and the frame two more. At least one.
inline int listRowsPerPage(int bodyLines) {
    return views::listRowsPerPage(bodyLines, kTourListStyle);
}

} // namespace vd::device
