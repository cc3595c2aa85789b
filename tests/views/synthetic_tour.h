// A synthetic tour for the graph tests and benchmarks: samples every step seconds with smooth
// curves on every graphed channel, written straight into slot 0's table and statistics.
#pragma once

#include <algorithm>
#include <cmath>

#include "tour/tour_data.h"

namespace vd::fixtures {

inline void fillSyntheticTour(tour::TTourData& t, int samples, int step,
                              int startStamp = 86400 * 20000 + 8 * 3600) {
    using namespace vd::tour;
    TTourSlot& s = t.Slots[0];
    s.Grid.clear();
    for (auto& st : s.Stats)
        st = TValueStat{};
    double dist = 0; // units of 10 m
    for (int k = 0; k < samples; ++k) {
        const int row = kFirstDataRow + k;
        const int time = k * step;
        const double phase = k * 6.283 / std::max(1, samples);
        const float speed = float(25 + 10 * std::sin(phase * 7));
        if (k > 0)
            dist += speed / 3.6 * step / 10;
        const float values[8] = {
            float(400 + 300 * std::sin(phase * 3)), // altitude, m
            float(6 * std::cos(phase * 3)),         // gradient, %
            float(130 + 25 * std::sin(phase * 11)), // heart rate
            speed,                                  // speed
            0,                                      // ski speed
            float(180 + 60 * std::sin(phase * 5)),  // power
            float(85 + 10 * std::cos(phase * 13)),  // cadence
            float(18 + 4 * std::sin(phase)),        // temperature
        };
        s.Grid.at(row, colNr).setInt(startStamp + time);
        s.Grid.at(row, colTime).setInt(time);
        s.Grid.at(row, colDist).setInt(int(dist));
        for (int c = 0; c < 8; ++c) {
            s.Grid.at(row, c + 3).setFloat(values[c]);
            TValueStat& st = s.Stats[c];
            if (st.n == 0)
                st.min = st.max = values[c];
            st.min = std::min(st.min, values[c]);
            st.max = std::max(st.max, values[c]);
            st.sum += values[c];
            ++st.n;
        }
    }
    s.TotalTime = (samples - 1) * step;
    s.TotalDist = int(dist);
}

} // namespace vd::fixtures
