/*
 * Computes a tour slot's derived values from its samples: the grid cells, the statistics per
 * channel and the running totals. CalculateValues first clears what the flags select, then walks
 * the samples in time order, treating each as a step from the one before, optionally smoothed over
 * several steps. Within a step the blocks run in a fixed order because later ones read what
 * earlier ones stored, such as the speed used for power. Samples keep metric values, while units
 * converts those written to the grid where needed.
 */
#include "tour/derived/calculate.h"

#include <cmath>
#include <exception>

#include "tour/derived/hysteresis.h"
#include "tour/derived/power.h"
#include "tour/derived/saturate.h"
#include "tour/derived/smoothing.h"
#include "tour/derived/trace.h"

namespace vd::tour {

namespace {

// What a cleared statistic shows as its last value until the first value arrives.
constexpr float kClearedAkt = 2147483648.0f;

// Gradients beyond ±30 % come from altitude noise over short distances.
constexpr float kMaxGradient = 30;

// Ski speed (km/h) from the descent rate (m/min); slower than 2 km/h counts as standing.
constexpr float kSkiFactor = 0.35f * 0.85f;
constexpr float kMinSkiSpeed = 2;

// The mark in akt lasts until SetValue's first value replaces it.
void clearStat(TValueStat& s) {
    s = TValueStat{};
    s.akt = kClearedAkt;
}

// The no-value mark passes through; the grid's readers show such a cell empty.
void setValue(TTourGrid& g, int row, int col, float value) {
    g.at(row, col).setFloat(value);
}

void writeRowHead(TTourGrid& g, int row, const TTourSample& s, const TUnits& units) {
    g.at(row, colNr).setInt(s.Stamp);
    g.at(row, colTime).setInt(s.Time);
    g.at(row, colDist).setInt(saturatingTrunc(units.DistValue(s.Dist)));
}

// Converts a value that may be the no-value mark, which stays as it is.
template <class Convert> float displayValue(float x, Convert convert) {
    return hasValue(x) ? float(convert(double(x))) : kNoValue;
}

// Readings of 0 or below stay out of the statistics, though the grid still receives them.
bool validPuls(float p) {
    return hasValue(p) && p > 0;
}

float clampGradient(float g) {
    if (g < -kMaxGradient)
        return -kMaxGradient;
    if (g > kMaxGradient)
        return kMaxGradient;
    return g;
}

// Runs one block of the computation; a failure is traced and the next block goes on.
template <class F> void guarded(const char* failureText, F&& block) {
    // Whatever the block stored before it threw stays in place; only the rest of that block is
    // lost for this row.
    try {
        block();
    } catch (const std::exception&) {
        Trace(failureText);
    }
}

} // namespace

// Adds one value to a channel's statistic. It does not filter the no-value mark, so callers must
// check first, or the mark would enter sum and extremes. The values 3, 5, 4 leave start 3, min 3,
// max 5, sum 12, n 3 and akt 4.
void SetValue(TTourData& tour, int slot, int channel, float x) {
    if (!TTourData::validSlot(slot) || channel < 0 || channel >= kChannelCount)
        return;
    TValueStat& s = tour.slot(slot).Stats[channel];
    if (s.n == 0) {
        s.akt = s.start = s.min = s.max = s.sum = x;
        s.n = 1;
        return;
    }
    s.akt = x;
    if (x > s.max)
        s.max = x;
    if (x < s.min)
        s.min = x;
    s.sum += x;
    ++s.n;
}

void ResetValues(TTourData& tour, int slot, unsigned flags) {
    if (!TTourData::validSlot(slot))
        return;
    TTourSlot& sl = tour.slot(slot);
    // This state exists once per tour, not per slot, so resetting the altitude part for one slot
    // also drops what a run over another slot left there.
    TDerivedState& st = tour.Derived;
    auto clear = [&](int channel) { clearStat(sl.Stats[channel]); };

    // Cleared whatever the flags are, because CalculateValues adds up every step again on each
    // run.
    sl.TotalTime = 0;
    sl.TotalDist = 0;
    if (flags & cvAlti) {
        for (int ch : {chAlti, chGrad, chSteigung, chGefaelle})
            clear(ch);
        sl.UpAlti = sl.DownAlti = sl.CountSteigen = sl.CountSinken = 0;
        st.AltiAcc = st.GradAlti = st.SegHeight = st.GradDist = 0;
        st.Climbing = st.SegCounted = false;
        st.LastGrad = 0;
    }
    if (flags & cvPuls)
        clear(chPuls);
    if (flags & cvSpeed) {
        clear(chSpeed);
        sl.RunTime = 0;
    }
    // Same flag combination as the power block in CalculateValues. The two must stay alike, or a
    // recalculation would add to old statistics; this holds for the climb group below too.
    if (flags & (cvLeist | cvAlti)) {
        clear(chLeist);
        st.PowerRing = {-1, -1, -1};
        st.PowerRingPos = 0;
    }
    if (flags & cvCad)
        clear(chCad);
    if (flags & cvTemp)
        clear(chTemp);
    if (flags & (cvSteigen | cvSkiSpeed | cvAlti)) {
        for (int ch : {chSteigen, chSinken, chSkiSpeed})
            clear(ch);
    }
}

void CalculateValues(TTourData& tour, int slot, unsigned flags, const TUnits& units) {
    if (!TTourData::validSlot(slot))
        return;
    if (tour.DeviceType == 2)
        flags &= ~unsigned(cvPuls); // that device records no heart rate
    // Must precede the first SetValue, which only accumulates: without it a second run would count
    // each sample twice.
    ResetValues(tour, slot, flags);

    TTourSlot& sl = tour.slot(slot);
    std::vector<TTourSample>& samples = sl.Samples;
    TTourGrid& g = sl.Grid;
    const int count = int(samples.size());
    // Done before the empty check, so a slot without samples ends up with only the rows above
    // kFirstDataRow.
    g.setRowCount(kFirstDataRow + count);
    if (count == 0)
        return;

    const bool smoothingDevice = SmoothingDevice(tour.DeviceType, tour.DeviceVariant);
    const int mass = saturatingInt(static_cast<long long>(tour.BodyWeight) + tour.MatWeight);
    TSmoothing smooth;
    auto alti = [&](double m) { return units.AltiValue(m); };
    auto temp = [&](double c) { return units.TempValue(c); };

    // The first sample has no predecessor, so only altitude and heart rate are taken from it here;
    // the loop fills its other columns after the second sample.
    const int r0 = kFirstDataRow;
    TTourSample& first = samples[0];
    first.Row = r0;
    writeRowHead(g, r0, first, units);
    if (flags & cvAlti) {
        if (hasValue(first.Alti))
            SetValue(tour, slot, chAlti, first.Alti);
        setValue(g, r0, colAlti, displayValue(first.Alti, alti));
    }
    if (flags & cvPuls) {
        if (validPuls(first.Puls))
            SetValue(tour, slot, chPuls, first.Puls);
        setValue(g, r0, colPuls, first.Puls);
    }

    for (int k = 1; k < count; ++k) {
        const TTourSample& p = samples[k - 1];
        TTourSample& s = samples[k];
        const int row = kFirstDataRow + k;
        s.Row = row;
        // The subtraction runs in long long, since the difference of two ints can overflow before
        // it is limited.
        const int dt = saturatingInt(static_cast<long long>(s.Time) - p.Time);
        const int dd = saturatingInt(static_cast<long long>(s.Dist) - p.Dist);
        // A step from or to a sample without altitude changes nothing.
        const double dh =
            hasValue(s.Alti) && hasValue(p.Alti) ? double(s.Alti) - double(p.Alti) : 0;

        // Started inside the loop because the window size depends on a time step, which is first
        // known here.
        if (smoothingDevice && !smooth.on())
            smooth.start(TSmoothing::WindowFor(dt));
        // Added before the sums are read, so that they include the current step.
        smooth.add(dt, dh, dd);
        const bool smoothed = smooth.on();
        const float stepH = float(smoothed ? smooth.sumH() : dh);
        const float stepT = float(smoothed ? smooth.sumT() : dt);

        // Updated ahead of the altitude block, which passes the new total on to AltiStep.
        sl.TotalDist = saturatingInt(static_cast<long long>(sl.TotalDist) + dd);
        sl.TotalTime = saturatingInt(static_cast<long long>(sl.TotalTime) + dt);
        writeRowHead(g, row, s, units);

        if (flags & cvAlti) {
            guarded("Fehler TChildTour::CalculateValues ALTI", [&] {
                if (hasValue(s.Alti))
                    SetValue(tour, slot, chAlti, s.Alti);
                setValue(g, row, colAlti, displayValue(s.Alti, alti));
                // Whole metres between the floors of the two altitudes: the difference itself for
                // the devices' whole-metre altitudes; for finer ones (rides of other devices) the
                // steps add up to the climb instead of each being cut to 0.
                const double wholeDh = hasValue(s.Alti) && hasValue(p.Alti)
                                           ? std::floor(double(s.Alti)) - std::floor(double(p.Alti))
                                           : 0;
                // The floors turn 100.2 to 100.8 into 0 and 100.8 to 101.4 into 1, so the
                // fractions are not lost over many steps. The sign of the result picks the
                // channel, and downhill gradients are stored as positive numbers.
                const float hg = AltiStep(tour, slot, saturatingTrunc(wholeDh), dd, sl.TotalDist);
                if (hg < 0)
                    SetValue(tour, slot, chGefaelle, -hg);
                else if (hg > 0)
                    SetValue(tour, slot, chSteigung, hg);
                // Distances count in hundredths of a kilometre, that is 10 m, so metres / distance
                // * 10 is a percentage: 3 m over 5 (50 m) gives 6 %. A step without distance keeps
                // 0, which still enters the chGrad statistic.
                double grad = 0;
                if (smoothed) {
                    if (smooth.sumD() > 0)
                        grad = smooth.sumH() / double(smooth.sumD()) * 10;
                } else if (dd >= 1) {
                    grad = dh / dd * 10;
                }
                const float G = clampGradient(float(grad));
                SetValue(tour, slot, chGrad, G);
                setValue(g, row, colGrad, G);
            });
        }

        if (flags & cvPuls) {
            guarded("Fehler TChildTour::CalculateValues PULS", [&] {
                if (validPuls(s.Puls))
                    SetValue(tour, slot, chPuls, s.Puls);
                setValue(g, row, colPuls, s.Puls);
            });
        }

        if (flags & cvSpeed) {
            guarded("Fehler TChildTour::CalculateValues SPEED", [&] {
                double v = 0;
                if (smoothed) {
                    if (smooth.sumD() > 0 && smooth.sumT() > 0)
                        v = double(smooth.sumD()) * 0.01 * 3600 / double(smooth.sumT());
                } else if (dt > 0 && dd > 0) {
                    // A distance of 2 (20 m) in 10 s gives 0.02 * 3600 / 10 = 7.2 km/h.
                    v = double(dd) * 0.01 * 3600 / dt;
                }
                // Only steps with movement add to the running time, but standing steps still enter
                // the speed statistic as 0.
                if (v > 0)
                    sl.RunTime = saturatingInt(static_cast<long long>(sl.RunTime) + dt);
                SetValue(tour, slot, chSpeed, float(v));
                // Kept in km/h for the power block; only the grid cell is converted to the display
                // unit.
                s.Speed = float(v);
                setValue(g, row, colSpeed, float(units.SpeedValue(s.Speed)));
            });
        }

        if (flags & (cvLeist | cvAlti)) {
            guarded("Fehler TChildTour::CalculateValues Leistung", [&] {
                // Reads the speed stored above. Without cvSpeed that block is skipped and the
                // sample's existing Speed is used.
                const int P = PowerValue(tour.Derived, s.Speed, stepH, stepT, mass);
                if (P > 0)
                    SetValue(tour, slot, chLeist, float(P));
                setValue(g, row, colLeist, float(P));
            });
        }

        if (flags & (cvSteigen | cvSkiSpeed | cvAlti)) {
            guarded("Fehler TChildTour::CalculateValues STEIGEN", [&] {
                // The last step of a recording is often cut short; its rates would distort
                // the statistics.
                const bool last = k == count - 1;
                // Positive while climbing, negative while descending; a descent enters chSinken
                // with its sign turned.
                const float R = ClimbRate(stepH, stepT);
                float K = 0;
                if (R > 0 && !last)
                    SetValue(tour, slot, chSteigen, R);
                if (R < 0) {
                    if (!last)
                        SetValue(tour, slot, chSinken, -R);
                    // A descent of 10 m/min gives 10 * 0.2975 = 2.975 km/h and is kept; 5 m/min
                    // gives 1.4875 and becomes 0.
                    K = -R * kSkiFactor;
                    if (!(K > kMinSkiSpeed))
                        K = 0;
                    if (K > 0)
                        SetValue(tour, slot, chSkiSpeed, K);
                }
                s.SkiSpeed = K;
                setValue(g, row, colSkiSpeed, float(units.SpeedValue(K)));
            });
        }

        if (flags & cvTemp) {
            if (hasValue(s.Temp))
                SetValue(tour, slot, chTemp, s.Temp);
            setValue(g, row, colTemp, displayValue(s.Temp, temp));
        }
        if (flags & cvCad) {
            if (hasValue(s.Cad))
                SetValue(tour, slot, chCad, s.Cad);
            setValue(g, row, colCad, s.Cad);
        }

        // Has to follow all blocks of this step, since it copies their finished cells.
        if (k == 1) {
            // The first sample has no step of its own: it shows the second one's values.
            for (int col : {colGrad, colSpeed, colSkiSpeed, colLeist, colCad, colTemp})
                g.at(r0, col) = g.cell(row, col);
            first.Speed = s.Speed;
            first.SkiSpeed = s.SkiSpeed;
            // Replaces the first sample's own temperature, and below its cadence, so that the
            // sample agrees with its grid row. Neither original value enters the statistics.
            first.Temp = s.Temp;
            first.Cad = s.Cad;
        }
    }
}

} // namespace vd::tour
