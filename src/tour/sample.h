// One sample or mark of a tour.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

#include "common/stamp.h"

namespace vd::tour {

// The no-value mark: the largest finite float in a sample or display value means "no value".
// Statistics skip it, diagrams leave a gap, cells stay empty.
inline constexpr float kNoValue = FLT_MAX;
inline bool hasValue(float v) { return v != kNoValue; }

// A sample without a position (every sample of the devices; rides of other devices may have one).
inline constexpr double kNoPosition = DBL_MAX;

// Missing cadence in loaded files.
inline constexpr float kCadMissing = 255.0f;

struct TTourSample {
    int Row = 0;        // row of the sample in its slot's table grid (first sample: row 2)
    std::int32_t Stamp = 0; // absolute time (stamp convention); 0 = unknown
    int Time = 0;       // s since the start of the recording
    int Dist = 0;       // units of 10 m since the start
    float Alti = 0;     // m
    float Puls = 0;     // 1/min
    float RecPuls = 0;  // marks only: heart rate 180 s after the mark
    float Temp = 0;     // degrees C
    float Cad = 0;      // 1/min
    float Speed = 0;    // km/h, computed
    float SkiSpeed = 0; // km/h, computed
    std::string Name;   // marks only
    double LatDeg = kNoPosition; // degrees north, rides of other devices only
    double LonDeg = kNoPosition; // degrees east
};

inline bool hasPosition(const TTourSample& s) { return s.LatDeg != kNoPosition && s.LonDeg != kNoPosition; }

inline TTourSample NewSample(int row) {
    TTourSample s;
    s.Row = row;
    return s;
}

} // namespace vd::tour
