// The graph page's state as the graphic printout takes it, and the values of a printed value
// panel for the page's cursors.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "views/print/tour_print.h"

namespace vd::views {

class TGraphPage;

// Shown diagrams, scales, axis, range, cursors and marks of a graph page.
GraphPrintState graphPrintState(const TGraphPage& page, const tour::TTourData& tour);

// Labels of the value panel lines (line 0 carries the title): the cursor range of the own tour,
// or while comparing both tours at each cursor.
std::vector<QString> panelLabels(bool comparing);

// Values of the panel lines of a channel's diagram for the state's cursors, line 0 unused.
std::array<float, 7> panelValues(const tour::TTourData& tour, const GraphPrintState& state,
                                 int channel);

} // namespace vd::views
