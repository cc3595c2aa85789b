// What an operation on a tour changed, so that the tour window refreshes exactly that.
//
// The operations in this folder change the tour record, recompute its derived values and zone
// and clear Saved themselves; the window only erases drawn marks beforehand (when it shows them)
// and afterwards refreshes the pages named in the result.
#pragma once

#include <cstdint>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour::edit {

enum RefreshBits : unsigned {
    rfEvaluation = 0x001,    // evaluation page, the groups of EditResult::channels
    rfGraph = 0x002,         // graph page, the diagrams of EditResult::channels
    rfPuls = 0x004,          // pulse page: zone table, recovery list, curve
    rfInfo = 0x008,          // info page
    rfMarks = 0x010,         // marks table (call CompleteMarks first); the marks page is shown
                             // only while the tour has marks
    rfTable = 0x020,         // sample table: row count and cells were rewritten
    rfCompare = 0x040,       // compare page
    rfTimeAxis = 0x080,      // leave the clock axis for the time axis when it is active
    rfMarkButton = 0x100,    // enable the marks button, and press it when it was disabled
    rfAxisButtons = 0x200,   // apply the graph page's button availability again (ClockAxisOffered)
    rfRecoveryNames = 0x400, // names in the pulse page's mark list; it keeps its chosen item
};

struct EditResult {
    bool changed = false;  // false: the tour is untouched, nothing to refresh
    unsigned refresh = 0;  // RefreshBits
    unsigned channels = 0; // CalcFlags that were recomputed (cvAll: every channel)
    bool marksChanged = false;
};

// The clock-time axis is offered only while no stretch was deleted and no tour appended.
inline bool ClockAxisOffered(const TTourData& tour) {
    return !(tour.TourFlags & (kFlagDeleted | kFlagAppended));
}

// A stretch of a tour: sample indices from the table, or keys on the time or distance axis.
enum class RangeKind : std::uint32_t {
    Rows = 0x20000000,     // from, to: first and last selected sample index (0-based)
    Time = 0x80000000,     // s
    Distance = 0x40000000, // units of 10 m
};

struct TRange {
    RangeKind kind = RangeKind::Rows;
    int from = 0;
    int to = 0;
};

// The graph popup's three stretches.
enum class CursorStretch {
    StartToLeft, // "Start bis linker Cursor..."
    LeftToRight, // "linker bis rechter Cursor..."
    RightToEnd,  // "rechter Cursor bis Ende..."
};

// The range of a cursor stretch. left and right are the cursors' keys in sample units (s, or
// units of 10 m on the distance axis: see CursorDistance). The end of the tour is the last
// sample's key.
TRange CursorRange(const TTourData& tour, CursorStretch stretch, bool byDistance, int left,
                   int right);

// A cursor's distance (hundredths of the display unit) in units of 10 m, rounded.
int CursorDistance(double displayHundredths, const TUnits& units);

} // namespace vd::tour::edit
