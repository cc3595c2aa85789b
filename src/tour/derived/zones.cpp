/*
 * Splits the line between two heart-rate samples at the limits, adds the parts to the slot's zone
 * and turns the zone into display rows. CompleteSlot computes the derived values first, because
 * RecomputeZone then reads the slot's grid and feeds it row by row to AccumulateZone. The previous
 * sample sits in tour.Derived and is shared by both slots, so rows must come in time order and a
 * new accumulation must start with that sample reset.
 */
#include "tour/derived/zones.h"

#include <climits>
#include <cmath>

#include "tour/derived/calculate.h"
#include "tour/derived/saturate.h"
#include "tour/units.h"

namespace vd::tour {

namespace {

// accumulator = whole part of (accumulator + part)
void addPart(int& acc, float part) {
    // The fraction is lost at each call: 10 plus 2.5 gives 12, and another 2.5 gives 14, not 15.
    acc = saturatingTrunc(double(acc) + double(part));
}

} // namespace

void AccumulateZone(TTourData& tour, int slot, float puls, int time) {
    if (!TTourData::validSlot(slot) || !hasValue(puls) || !std::isfinite(puls))
        return;
    TDerivedState& st = tour.Derived;
    const int p1 = saturatingTrunc(puls);
    const int t1 = time;
    const int p0 = st.ZoneLastPuls;
    const int t0 = st.ZoneLastTime;
    st.ZoneLastPuls = p1;
    st.ZoneLastTime = t1;
    // The first sample, or a step without elapsed time (which would divide by zero, and a
    // step back in time would subtract).
    if (p0 == INT_MAX || t1 <= t0)
        return;

    TZoneTimes& z = tour.slot(slot).Zone;
    const int lo = tour.PulsUtg;
    const int hi = tour.PulsOtg;
    const float T0 = float(t0), T1 = float(t1);
    // The segment is the line puls = s * t + c. With limits 120 and 150, going from 110 at 0 s to
    // 160 at 10 s gives s = 5, c = 110, tL = 2 and tU = 8, hence 2 s below, 6 s inside and 2 s
    // above.
    const float s = (float(p1) - float(p0)) / float(double(t1) - double(t0));
    const float c = float(p1) - s * T1;
    // Crossing times; used only where the segment crosses that limit, so s is not 0 there.
    const float tL = (float(lo) - c) / s;
    const float tU = (float(hi) - c) / s;

    // The comparisons are strict, so a heart rate equal to a limit counts as inside.
    if (p0 < lo) {
        if (p1 < lo) {
            addPart(z.Below, T1 - T0);
        } else {
            addPart(z.Below, tL - T0);
            if (p1 > hi) {
                addPart(z.Above, T1 - tU);
                addPart(z.In, tU - tL);
            } else {
                addPart(z.In, T1 - tL);
            }
        }
    } else if (p0 > hi) {
        if (p1 > hi) {
            addPart(z.Above, T1 - T0);
        } else {
            addPart(z.Above, tU - T0);
            if (p1 < lo) {
                addPart(z.Below, T1 - tL);
                addPart(z.In, tL - tU);
            } else {
                addPart(z.In, T1 - tU);
            }
        }
    } else if (p1 > hi) {
        addPart(z.In, tU - T0);
        addPart(z.Above, T1 - tU);
    } else if (p1 < lo) {
        addPart(z.In, tL - T0);
        addPart(z.Below, T1 - tL);
    } else {
        addPart(z.In, T1 - T0);
    }
}

void CompleteSlot(TTourData& tour, int slot, const TUnits& units) {
    CalculateValues(tour, slot, cvAll, units);
    RecomputeZone(tour, slot);
}

void RecomputeZone(TTourData& tour, int slot) {
    if (!TTourData::validSlot(slot) || tour.DeviceType == 2)
        return;
    tour.slot(slot).Zone = {};
    // INT_MAX makes the first row set the previous sample only; otherwise a segment could run from
    // the last sample of an earlier accumulation, even one of the other slot.
    tour.Derived.ZoneLastPuls = INT_MAX;
    tour.Derived.ZoneLastTime = 0;
    const TTourGrid& g = tour.slot(slot).Grid;
    for (int row = kFirstDataRow; row < g.rowCount(); ++row)
        AccumulateZone(tour, slot, g.cell(row, colPuls).asFloat(), g.cell(row, colTime).asInt());
}

ZoneTable ZoneTableRows(const TZoneTimes& zone, int totalTime) {
    ZoneTable t;
    t.inside.seconds = zone.In;
    t.above.seconds = zone.Above;
    t.below.seconds = zone.Below;
    // The product is formed in long long because seconds * 100 would overflow an int from
    // 21,474,837 s on.
    for (ZoneRow* r : {&t.inside, &t.above, &t.below})
        r->percent = totalTime > 0 ? int(static_cast<long long>(r->seconds) * 100 / totalTime) : 0;

    // Times and shares are truncated; the first non-zero row of inside, below, above takes up
    // what the truncation lost, so the columns add up.
    auto absorb = [&](auto field, int whole) {
        // The chosen row is replaced by whole minus the other two: shares of 33, 33 and 33 become
        // 34 inside and 33 for the rest. If all three are 0, no row is picked and the column stays
        // at 0.
        for (ZoneRow* r : {&t.inside, &t.below, &t.above}) {
            if (r->*field > 0) {
                long long others = 0;
                for (ZoneRow* o : {&t.inside, &t.below, &t.above})
                    if (o != r)
                        others += o->*field;
                r->*field = saturatingInt(whole - others);
                return;
            }
        }
    };
    absorb(&ZoneRow::seconds, totalTime);
    absorb(&ZoneRow::percent, 100);

    // The texts are built last so that they show the adjusted numbers.
    for (ZoneRow* r : {&t.inside, &t.above, &t.below}) {
        r->time = DurationText(r->seconds, kDurTourWindow);
        r->share = std::to_string(r->percent) + "%";
    }
    return t;
}

} // namespace vd::tour
