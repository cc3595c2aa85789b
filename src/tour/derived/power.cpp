/*
 * Estimates power as a base value for the speed plus the lift power of the climb, then averages it
 * over a small ring in the caller's state. Each call overwrites the oldest entry, so calls must
 * follow sample order.
 */
#include "tour/derived/power.h"

#include "tour/derived/saturate.h"

namespace vd::tour {

namespace {
constexpr double kGravity = 9.81; // m/s²
} // namespace

double PowerBase(double kmh) {
    if (kmh >= PowerTable.back().kmh)
        return PowerTable.back().watt;
    for (std::size_t k = 0; k + 1 < PowerTable.size(); ++k) {
        const PowerPoint& a = PowerTable[k];
        const PowerPoint& b = PowerTable[k + 1];
        // 20 km/h lies between the points 15 and 28: 40 + 5 * 80 / 13 is about 70.8 W.
        if (a.kmh <= kmh && kmh < b.kmh)
            return a.watt + (kmh - a.kmh) * (b.watt - a.watt) / (b.kmh - a.kmh);
    }
    return 0;
}

int PowerValue(TDerivedState& state, float v, float h, float t, int massKg) {
    int value = -1;
    if (v > 0) {
        double lift = t > 0 ? double(h) * massKg * kGravity / t : 0;
        value = saturatingTrunc(PowerBase(v) + lift);
        // A steep descent can outweigh the base power; clamping to 0 also keeps -1 free as the
        // marker for no speed.
        if (value < 0)
            value = 0;
    }
    auto& ring = state.PowerRing;
    int& pos = state.PowerRingPos;
    if (pos < 0 || pos >= int(ring.size()))
        pos = 0;
    ring[pos] = value;
    pos = (pos + 1) % int(ring.size());

    // pos now points at the oldest entry, so the loop runs from oldest to newest and a marker
    // discards what came before it: 100, -1, 200 gives 200.
    long long sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        int entry = ring[(pos + i) % ring.size()];
        if (entry == -1) {
            sum = 0;
            count = 0;
        } else {
            sum += entry;
            ++count;
        }
    }
    return count > 0 ? int(sum / count) : 0;
}

} // namespace vd::tour
