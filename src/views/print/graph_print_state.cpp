/*
 * Takes a snapshot of the graph page's view for printing and computes the panel figures from it.
 * graphPrintState copies axis, range, scales and cursors; panelValues later combines that snapshot
 * with the tour's grids. While two tours are compared, the second tour's cursors are worked out
 * too, and labels and values switch to the comparison set.
 */
#include "views/print/graph_print_state.h"

#include <algorithm>

#include "views/graph/graph_page.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

tour::CursorTrack track(const tour::TTourData& tour, int slot, bool distanceAxis) {
    const tour::TTourGrid& grid = tour.slot(slot).Grid;
    // The last row is inclusive, hence the minus one.
    return {&grid, tour::kFirstDataRow, grid.rowCount() - 1, distanceAxis};
}

} // namespace

int GraphPrintState::shownCount() const {
    return int(std::count(shown.begin(), shown.end(), true));
}

GraphPrintState graphPrintState(const TGraphPage& page, const tour::TTourData& tour) {
    GraphPrintState s;
    s.distanceAxis = page.axis() == TGraphPage::Axis::Distance;
    s.clockTime = page.axis() == TGraphPage::Axis::Clock;
    s.rangeStart = page.rangeStart();
    s.rangeEnd = page.rangeEnd();
    // Hidden channels get their scale recorded as well, so yScales can be indexed by channel
    // without a gap.
    for (int c = 0; c < kGraphChannels; ++c) {
        s.shown[c] = page.shown(c);
        s.yScales[c] = page.diagram(c).YScale().scale;
    }
    for (int c = 0; c < kGraphChannels; ++c)
        if (s.shown[c]) {
            // The ticks come from the first shown channel; with none shown they keep their initial
            // value.
            s.ticks = page.diagram(c).XScale().ticks;
            break;
        }
    // The flag doubles as array index: 0 is the left cursor, 1 the right.
    for (bool right : {false, true}) {
        s.cursor[right] = page.cursorPos(right);
        if (tour.comparing()) {
            // The compared tour's cursor stands at the same x value in its own table.
            const double v = s.distanceAxis ? page.cursorDistance(right) : page.cursorTime(right);
            // The search starts at the other table's first sample, since row numbers of the two
            // tours need not correspond.
            s.compareCursor[right] =
                tour::moveCursor(track(tour, 1, s.distanceAxis), {tour::kFirstDataRow, 0}, v);
        }
    }
    s.marksShown = page.marksShown();
    return s;
}

std::vector<QString> panelLabels(bool comparing) {
    if (comparing)
        return {"", VdText::tr("H.Links:"), VdText::tr("U.Links:"), VdText::tr("L.Diff:"), VdText::tr("H.Rechts:"), VdText::tr("U.Rechts:"), VdText::tr("R.Diff:")};
    return {"", VdText::tr("Links:"), VdText::tr("Rechts:"), VdText::tr("Diff:"), VdText::tr("Mittel:"), VdText::tr("Max:"), VdText::tr("Min:")};
}

std::array<float, 7> panelValues(const tour::TTourData& tour, const GraphPrintState& state,
                                 int channel) {
    // Three grid columns precede the channels, so channel 0 is column 3 and channel 4 is column 7.
    const int column = channel + 3;
    const tour::CursorTrack own = track(tour, 0, state.distanceAxis);
    const tour::CursorPair ownPos{state.cursor[0], state.cursor[1]};
    if (tour.comparing())
        return tour::comparePanel(own, ownPos, track(tour, 1, state.distanceAxis),
                                  {state.compareCursor[0], state.compareCursor[1]}, column);
    return tour::rangePanel(own, tour::RangeIndex(own, column, tour::skipsNonPositive(channel)),
                            ownPos);
}

} // namespace vd::views
