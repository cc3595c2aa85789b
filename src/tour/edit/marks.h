// Marks of a tour: completing their values, setting, renaming and deleting them.
//
// A mark is a copy of the sample at its time with a name; its RecPuls is the heart rate 180 s
// later ("Erholungspuls").
#pragma once

#include <string>

#include "tour/edit/edit_result.h"

namespace vd::tour::edit {

inline constexpr int kRecoverySeconds = 180;

// Heart rate of slot 0 at time + 180 s (the last sample's beyond the end; 0 without samples).
float RecoveryPuls(const TTourData& tour, int time);

// Marks table refresh: a mark whose Row is 0 (read from a file or a device) takes Dist, Alti,
// Puls, Temp, Cad, Speed, SkiSpeed and RecPuls from slot 0 at its Time; then every mark's Row
// becomes its row in the marks table (index + 2).
void CompleteMarks(TTourData& tour);

// What the set-mark dialog shows for a time or distance ("Marke setzen").
struct MarkProposal {
    bool valid = false;  // false: the tour has no samples
    bool exists = false; // a mark already lies at this time: only its name can change
    int index = -1;      // that mark's index, or where the new one goes
    TTourSample mark;    // the existing mark, or the new one made from the sample there
    std::string name;    // the existing name, or "Marke" + (number of marks + 1) ("Marke"
                         // for a tour without marks)
};

// The proposal at a key of slot 0; a distance is turned into the time of the sample there.
MarkProposal ProposeMark(const TTourData& tour, bool byDistance, int key);

// OK of the set-mark dialog: an existing mark gets the name, a new one is inserted in time
// order with its RecPuls. Refreshes the marks table and the pulse page; the marks button with
// the first mark. Clears Saved.
EditResult SetMark(TTourData& tour, const MarkProposal& proposal, const std::string& name);

// Editing a name in the marks table. An index outside the list changes nothing.
EditResult RenameMark(TTourData& tour, int index, const std::string& name);

// "Marke löschen..." after Yes (question "Möchten Sie die Marke %s, %s Uhr löschen").
EditResult DeleteMark(TTourData& tour, int index);

} // namespace vd::tour::edit
