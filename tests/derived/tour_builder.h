// Small synthetic tours for the derived-value tests.
#pragma once

#include <vector>

#include "tour/tour_data.h"

namespace vd::tour::test {

struct Step {
    int dt;   // s
    int dd;   // 10 m
    float dh; // m
};

// A tour of one sample at (0, 0, alti0) followed by one sample per step.
inline TTourData MakeTour(std::uint8_t type, int variant, const std::vector<Step>& steps,
                          float alti0 = 100) {
    TTourData t;
    t.DeviceType = type;
    t.DeviceVariant = variant;
    TTourSample s = NewSample(kFirstDataRow);
    s.Alti = alti0;
    s.Puls = 120;
    s.Temp = 20;
    s.Cad = 80;
    t.AddSample(0, s);
    for (const Step& st : steps) {
        s.Row++;
        s.Time += st.dt;
        s.Dist += st.dd;
        s.Alti += st.dh;
        t.AddSample(0, s);
    }
    return t;
}

// n equal steps.
inline std::vector<Step> Steady(int n, Step step) {
    return std::vector<Step>(n, step);
}

} // namespace vd::tour::test
