/*
 * Keeps a tour's marks in step with the samples of slot 0. ProposeMark looks up what lies at a
 * position, and SetMark then renames the mark there or inserts a new one. Inserting and deleting
 * both end in CompleteMarks, which renumbers the rows, and each successful change clears Saved
 * through one shared helper.
 */
#include "tour/edit/marks.h"

#include "tour/derived/saturate.h"

namespace vd::tour::edit {

namespace {

constexpr const char* kMarkName = "Marke";

// A mark's values from the sample of slot 0 at its time; its Row, Stamp, Time and Name stay.
void takeSampleValues(const TTourData& tour, TTourSample& m) {
    auto s = tour.SampleAt(0, false, m.Time);
    if (!s)
        return;
    m.Dist = s->Dist;
    m.Alti = s->Alti;
    m.Puls = s->Puls;
    m.Temp = s->Temp;
    m.Cad = s->Cad;
    m.Speed = s->Speed;
    m.SkiSpeed = s->SkiSpeed;
    m.RecPuls = RecoveryPuls(tour, m.Time);
}

EditResult marksChanged(TTourData& tour, unsigned refresh) {
    tour.Saved = false;
    EditResult r;
    r.changed = true;
    r.marksChanged = true;
    r.refresh = refresh;
    return r;
}

} // namespace

float RecoveryPuls(const TTourData& tour, int time) {
    // Adding in long long and saturating keeps a time near the int limit from overflowing.
    auto after =
        tour.SampleAt(0, false, saturatingInt(static_cast<long long>(time) + kRecoverySeconds));
    return after ? after->Puls : 0;
}

void CompleteMarks(TTourData& tour) {
    for (int i = 0; i < int(tour.Marks.size()); ++i) {
        TTourSample& m = tour.Marks[i];
        // Row 0 means not yet completed. The row assigned below is nonzero, so later calls leave
        // the mark's values alone.
        if (m.Row == 0)
            takeSampleValues(tour, m);
        m.Row = kFirstDataRow + i;
    }
}

MarkProposal ProposeMark(const TTourData& tour, bool byDistance, int key) {
    MarkProposal p;
    auto at = tour.SampleAt(0, byDistance, key);
    if (!at)
        return p;
    p.valid = true;
    bool exact = false;
    const int i = tour.FindMark(at->Time, &exact);
    // A negative index from FindMark means the new mark goes at the end of the list.
    p.index = i < 0 ? int(tour.Marks.size()) : i;
    if (exact) {
        p.exists = true;
        p.mark = tour.Marks[i];
        p.name = p.mark.Name;
        return p;
    }
    p.mark = std::move(*at);
    p.mark.RecPuls = 0;
    p.name = tour.Marks.empty() ? kMarkName : kMarkName + std::to_string(tour.Marks.size() + 1);
    return p;
}

EditResult SetMark(TTourData& tour, const MarkProposal& proposal, const std::string& name) {
    if (!proposal.valid)
        return {};
    bool exact = false;
    // Searched again by time instead of using the proposal's index, so the current list decides
    // between renaming and inserting.
    const int i = tour.FindMark(proposal.mark.Time, &exact);
    if (exact) {
        tour.Marks[i].Name = name;
        return marksChanged(tour, rfMarks | rfPuls | rfRecoveryNames);
    }
    const bool first = tour.Marks.empty();
    TTourSample m = proposal.mark;
    m.Name = name;
    // Set here because CompleteMarks fills values only for marks whose Row is 0.
    m.RecPuls = RecoveryPuls(tour, m.Time);
    tour.InsertMark(i < 0 ? int(tour.Marks.size()) : i, std::move(m));
    CompleteMarks(tour);
    return marksChanged(tour, rfMarks | rfPuls | rfGraph | (first ? rfMarkButton : 0u));
}

EditResult RenameMark(TTourData& tour, int index, const std::string& name) {
    TTourSample* m = tour.GetMark(index);
    if (!m)
        return {};
    m->Name = name;
    return marksChanged(tour, rfRecoveryNames);
}

EditResult DeleteMark(TTourData& tour, int index) {
    if (!tour.GetMark(index))
        return {};
    tour.DeleteMark(index);
    // Marks behind the deleted one move up: of three, deleting the first turns rows 3 and 4 into 2
    // and 3.
    CompleteMarks(tour);
    return marksChanged(tour, rfGraph | rfPuls | rfMarks);
}

} // namespace vd::tour::edit
