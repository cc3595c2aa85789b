/*
 * Sums altitude steps until they reach a threshold, so that jitter which cancels out does not
 * enter the totals. One accumulator drives the climbed and lost metres and the height of the
 * current segment; a second drives the gradient and restarts at its own moments. Both live in
 * tour.Derived, so steps must arrive in sample order, and the state has to be cleared before
 * another slot is run.
 */
#include "tour/derived/hysteresis.h"

#include <cstdlib>

#include "tour/derived/saturate.h"

namespace vd::tour {

int HysteresisThreshold(std::uint8_t deviceType, int deviceVariant) {
    if (deviceType == 1 && deviceVariant == 3)
        return 2;
    if (deviceType == 3 || deviceType == 4)
        return 3;
    return 4;
}

float AltiStep(TTourData& tour, int slot, int dh, int dd, int totalDist) {
    TDerivedState& st = tour.Derived;
    TTourSlot& sl = tour.slot(slot);
    const int threshold = HysteresisThreshold(tour.DeviceType, tour.DeviceVariant);

    st.AltiAcc = saturatingInt(static_cast<long long>(st.AltiAcc) + dh);
    // With a threshold of 4, steps of +3, -1 and +2 bring the sum to 3, 2 and 4: only the third
    // adds to UpAlti, with 4 m, and the sum restarts at 0.
    if (std::abs(st.AltiAcc) >= threshold) {
        if (st.AltiAcc < 0) {
            sl.DownAlti = saturatingInt(static_cast<long long>(sl.DownAlti) - st.AltiAcc);
            if (st.Climbing) {
                // A change of direction starts a new segment whose height is this step alone; the
                // test for a long segment runs from the next step in the same direction on.
                st.SegHeight = -st.AltiAcc;
                st.Climbing = false;
                st.SegCounted = false;
            } else {
                st.SegHeight = saturatingInt(static_cast<long long>(st.SegHeight) - st.AltiAcc);
                if (st.SegHeight > kLongSegmentM && !st.SegCounted) {
                    ++sl.CountSinken;
                    st.SegCounted = true;
                }
            }
        } else {
            sl.UpAlti = saturatingInt(static_cast<long long>(sl.UpAlti) + st.AltiAcc);
            if (st.Climbing) {
                st.SegHeight = saturatingInt(static_cast<long long>(st.SegHeight) + st.AltiAcc);
                if (st.SegHeight > kLongSegmentM && !st.SegCounted) {
                    ++sl.CountSteigen;
                    st.SegCounted = true;
                }
            } else {
                st.SegHeight = st.AltiAcc;
                st.Climbing = true;
                st.SegCounted = false;
            }
        }
        st.AltiAcc = 0;
    }

    // Altitude changes without distance count towards the totals above but stay out of the
    // gradient.
    if (dd > 0)
        st.GradAlti = saturatingInt(static_cast<long long>(st.GradAlti) + dh);
    if (std::abs(st.GradAlti) < threshold)
        return st.LastGrad;
    // Metres over units of 10 m, times 10, give percent: 4 m over 5 units is 0.8 * 10 = 8 %.
    // Without distance the old gradient stands, yet the stretch restarts here.
    const long long run = static_cast<long long>(totalDist) - st.GradDist;
    if (run > 0)
        st.LastGrad = float(double(st.GradAlti) / double(run) * 10);
    st.GradAlti = 0;
    st.GradDist = totalDist;
    return st.LastGrad;
}

} // namespace vd::tour
