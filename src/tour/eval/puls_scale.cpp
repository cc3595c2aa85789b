/*
 * Works out the axis ranges of the heart-rate diagram from slot 0's statistic, the tour's limits
 * and its recording time.
 */
#include "tour/eval/puls_scale.h"

#include <cmath>

namespace vd::tour {

YScale PulsYScale(const TTourData& tour) {
    const TValueStat& st = tour.Slots[0].Stats[chPuls];
    double min = std::isfinite(st.min) ? st.min : 0;
    double max = std::isfinite(st.max) ? st.max : 0;
    if (max == min)
        max += 1;
    // Equal limits do not widen the range.
    if (tour.PulsOtg != tour.PulsUtg) {
        if (max < tour.PulsOtg)
            max = tour.PulsOtg;
        if (min > tour.PulsUtg)
            min = tour.PulsUtg;
    }
    double lo = std::floor(min / 10) * 10;
    double hi = std::ceil(max / 10) * 10;
    // For 62 to 171, lo is 60 and hi 180; a span of 120 needs k = 3, so lo drops to 30 and five
    // steps of 30 fit exactly.
    const double k = std::max(1.0, std::ceil((hi - lo) / 50));
    while (hi - lo < 50 * k) {
        if (lo > 0)
            lo -= 10;
        else
            hi += 10;
    }
    return {float(lo), float((hi - lo) / 5), 5};
}

XTicks PulsXTicks(const TTourData& tour) {
    const long long total = tour.Slots[0].TotalTime;
    // 3601 s becomes 3900 s, with a tick each 390 s.
    const double xMax = total > 0 ? double((total + 299) / 300 * 300) : 0;
    XTicks t;
    t.xMin = 0;
    t.xRange = xMax;
    t.firstTick = 0;
    t.tickStep = xMax / 10;
    t.tickCount = xMax > 0 ? 10 : -1;
    return t;
}

} // namespace vd::tour
