// Comparing a tour with a second one ("Vergleichen") and appending one ("Anhängen").
#pragma once

#include <array>
#include <string>

#include "tour/edit/edit_result.h"

namespace vd::tour::edit {

// What the compare page and the printout show of the compared tour, copied when the
// comparison starts.
struct TCompareHeader {
    std::string FileName;
    TTourTexts Texts; // title, places, note and rider
    int BodyWeight = 0, MatWeight = 0;
    int PulsOtg = 0, PulsUtg = 0;
    DateTime RecStart = 0;
    // "innerhalb:", "oberhalb:", "unterhalb:": time text + " (" + share text + ")"
    std::array<std::string, 3> ZoneLines;
};

struct CompareResult {
    EditResult result;
    TCompareHeader header;
};

// Whether a tour window takes a drop: not while it compares.
inline bool AcceptsDrop(const TTourData& tour) {
    return !tour.comparing();
}

// Puts the source's slot-0 samples and table into slot 1, computes slot 1 and its Calories and
// sets the compare bit. Refused (changed false) while comparing or for the tour itself.
CompareResult StartCompare(TTourData& tour, const TTourData& source, const TUnits& units);

// Clears the compare bit; slot 1 stays as it is until the next comparison.
EditResult EndCompare(TTourData& tour);

// Appends the source's samples from its second on to slot 0, continuing from this tour's last
// time and distance, with its marks shifted the same way; adds its Calories. Recomputes every
// channel and the zone, clears Saved, sets kFlagAppended. Refused while comparing.
EditResult AppendTour(TTourData& tour, const TTourData& source, const TUnits& units);

} // namespace vd::tour::edit
