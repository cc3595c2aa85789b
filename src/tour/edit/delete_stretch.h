// Deleting a stretch of a tour ("Daten löschen").
//
// The samples between the range's start q and end r are removed and r with everything after it
// moves back by r's distance in time and way from q, so the tour stays continuous. A cursor
// range may start or end between two samples; such an end is interpolated. Marks inside the
// stretch are deleted, later marks move back with the samples.
#pragma once

#include "tour/edit/edit_result.h"

namespace vd::tour::edit {

// Deletes a stretch of slot 0 (the window asks "Möchten Sie die Daten löschen?" first).
// Rows: q and r are the first and last selected samples, and r is kept (it takes q's place);
// a single selected row deletes just that sample. A range with from > to is taken the other
// way round; a cursor range with from = to is empty and changes nothing. Recomputes every channel
// and the zone, clears Saved, sets kFlagDeleted.
EditResult DeleteStretch(TTourData& tour, const TRange& range, const TUnits& units);

} // namespace vd::tour::edit
