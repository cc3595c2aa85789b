/*
 * Sets a second tour beside the open one: slot 1 receives copies of the source's samples and grid,
 * and a separate header carries the source's texts, limits and zone lines. StartCompare refuses
 * while a comparison runs or when a tour would be compared with itself, and EndCompare does
 * nothing without one. Ending clears just the flag and leaves the contents of slot 1 in place.
 */
#include "tour/edit/compare.h"

#include "tour/derived/calculate.h"
#include "tour/derived/zones.h"

namespace vd::tour::edit {

namespace {

std::string zoneLine(const ZoneRow& row) {
    return row.time + " (" + row.share + ")";
}

TCompareHeader headerOf(const TTourData& source) {
    TCompareHeader h;
    h.FileName = source.FileName;
    h.Texts = source.Texts;
    h.BodyWeight = source.BodyWeight;
    h.MatWeight = source.MatWeight;
    h.PulsOtg = source.PulsOtg;
    h.PulsUtg = source.PulsUtg;
    h.RecStart = source.RecStart;
    const TTourSlot& s = source.slot(0);
    // The lines are made from the source's own zone, since StartCompare does not call
    // RecomputeZone for slot 1.
    const ZoneTable z = ZoneTableRows(s.Zone, s.TotalTime);
    h.ZoneLines = {zoneLine(z.inside), zoneLine(z.above), zoneLine(z.below)};
    return h;
}

} // namespace

CompareResult StartCompare(TTourData& tour, const TTourData& source, const TUnits& units) {
    CompareResult c;
    if (tour.comparing() || &tour == &source)
        return c;
    c.header = headerOf(source);
    TTourSlot& s1 = tour.slot(1);
    s1.Grid = source.slot(0).Grid;
    s1.Samples = source.slot(0).Samples;
    tour.TourFlags |= kFlagCompare;
    // Samples and grid must be copied before this run, which works on slot 1's samples and writes
    // its results into them and the grid; the source keeps its own values.
    CalculateValues(tour, 1, cvAll, units);
    s1.Calories = source.slot(0).Calories;
    c.result.changed = true;
    c.result.channels = cvAll;
    c.result.refresh = rfEvaluation | rfCompare | rfGraph;
    return c;
}

EditResult EndCompare(TTourData& tour) {
    if (!tour.comparing())
        return {};
    tour.TourFlags &= ~std::uint32_t(kFlagCompare);
    EditResult r;
    r.changed = true;
    r.channels = cvAll;
    r.refresh = rfEvaluation | rfGraph | (tour.Marks.empty() ? 0u : rfMarks);
    return r;
}

} // namespace vd::tour::edit
