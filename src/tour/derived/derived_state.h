// Running state of the derived-value computation and the heart-rate zone accumulation.
//
// Kept in the tour record between runs: the hysteresis and the power ring are shared by both
// slots and cleared by ResetValues with the altitude or power flags; the zone's previous sample
// is shared too and cleared when a slot's zone is recomputed.
#pragma once

#include <array>
#include <climits>

namespace vd::tour {

struct TDerivedState {
    // Altitude hysteresis.
    int AltiAcc = 0;         // m changed since the last hysteresis step
    int GradAlti = 0;        // m changed since the last hysteresis gradient
    int SegHeight = 0;       // m of the current climb or descent
    int GradDist = 0;        // total distance (10 m) at the last hysteresis gradient
    bool Climbing = false;   // the current segment is a climb
    bool SegCounted = false; // the current segment was counted as a long climb or descent
    float LastGrad = 0;      // % of the last hysteresis gradient

    // Last three power values (W); -1 marks a sample without speed.
    std::array<int, 3> PowerRing{-1, -1, -1};
    int PowerRingPos = 0; // next position to write

    // Previous sample of the zone accumulation; INT_MAX = none yet.
    int ZoneLastTime = 0;       // s
    int ZoneLastPuls = INT_MAX; // 1/min
};

// Seconds a slot spent inside, above and below the heart-rate limits.
struct TZoneTimes {
    int In = 0;
    int Above = 0;
    int Below = 0;
};

} // namespace vd::tour
