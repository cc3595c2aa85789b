// Statistic of one channel in one tour slot.
#pragma once

namespace vd::tour {

struct TValueStat {
    float akt = 0;   // last value entered
    float start = 0; // first value entered
    float min = 0;
    float max = 0;
    float sum = 0;
    int n = 0; // number of values; 0 = empty
};

} // namespace vd::tour
