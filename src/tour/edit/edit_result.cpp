#include "tour/edit/edit_result.h"

#include <cmath>

#include "tour/derived/saturate.h"

namespace vd::tour::edit {

TRange CursorRange(const TTourData& tour, CursorStretch stretch, bool byDistance, int left,
                   int right) {
    const RangeKind kind = byDistance ? RangeKind::Distance : RangeKind::Time;
    // The tour's end is its last sample: TotalTime and TotalDist count from the first sample,
    // which need not lie at 0.
    int end = 0;
    if (const TTourSample* last = tour.GetSample(0, tour.SampleCount(0) - 1))
        end = byDistance ? last->Dist : last->Time;
    switch (stretch) {
    case CursorStretch::StartToLeft:
        return {kind, 0, left};
    case CursorStretch::LeftToRight:
        return {kind, left, right};
    case CursorStretch::RightToEnd:
        break;
    }
    return {kind, right, end};
}

int CursorDistance(double displayHundredths, const TUnits& units) {
    const double dist10m =
        units.miles() ? displayHundredths / TUnits::kMilesPerKm : displayHundredths;
    return saturatingTrunc(std::round(dist10m));
}

} // namespace vd::tour::edit
