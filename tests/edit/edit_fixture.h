// A small tour for the edit tests: samples every 10 s at 36 km/h (1 unit of 10 m per second).
#pragma once

#include <string>

#include "tour/derived/calculate.h"
#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour::edit::testing {

// Sample i: Time 10 i, Dist 10 i, Alti 200 + 10 i, Puls 100 + 5 i, Temp 20, Cad 80.
inline TTourData makeTour(int count, const TUnits& units) {
    TTourData t;
    for (int i = 0; i < count; ++i) {
        TTourSample s = NewSample(kFirstDataRow + i);
        s.Time = 10 * i;
        s.Dist = 10 * i;
        s.Stamp = 86400 + 10 * i;
        s.Alti = 200.0f + 10 * i;
        s.Puls = 100.0f + 5 * i;
        s.Temp = 20;
        s.Cad = 80;
        t.AddSample(0, s);
    }
    CalculateValues(t, 0, cvAll, units);
    t.Saved = true;
    return t;
}

// A mark at an existing sample's time, as the set-mark command makes it.
inline void addMark(TTourData& t, int time, const std::string& name) {
    TTourSample m = *t.SampleAt(0, false, time);
    m.Name = name;
    t.AddMark(m);
}

} // namespace vd::tour::edit::testing
