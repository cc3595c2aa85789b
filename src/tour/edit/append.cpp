/*
 * Joins slot 0 of another tour to the end of this one: samples and marks are shifted in time and
 * distance to continue from the last sample, then the derived values and the zone are rebuilt over
 * the whole slot. The result tells the caller what to redraw. During a comparison, or with fewer
 * than two source samples, nothing changes.
 */
#include "tour/edit/compare.h"

#include "tour/derived/calculate.h"
#include "tour/derived/saturate.h"
#include "tour/derived/zones.h"

namespace vd::tour::edit {

EditResult AppendTour(TTourData& tour, const TTourData& source, const TUnits& units) {
    if (tour.comparing() || source.SampleCount(0) < 2)
        return {};
    // Copies first: a window may append its own tour.
    const std::vector<TTourSample> added(source.slot(0).Samples.begin() + 1,
                                         source.slot(0).Samples.end());
    const std::vector<TTourSample> marks = source.Marks;
    // This reference is only good until the push_back below, which may reallocate the same vector
    // when a tour is appended to itself; the offsets and calories are therefore read before it.
    const TTourSample& sourceFirst = source.slot(0).Samples.front();
    const int sourceCalories = source.slot(0).Calories;

    // The source continues from this tour's last sample; its first sample is that junction.
    auto& samples = tour.slot(0).Samples;
    // If this tour ends at 600 s and the source starts at 0 s, the offset is 600 and source second
    // 5 lands at 605. For an empty tour the offset moves the source's first sample to 0.
    const long long baseTime =
        (samples.empty() ? 0LL : samples.back().Time) - static_cast<long long>(sourceFirst.Time);
    const long long baseDist =
        (samples.empty() ? 0LL : samples.back().Dist) - static_cast<long long>(sourceFirst.Dist);
    auto shifted = [&](TTourSample s) {
        s.Time = saturatingInt(s.Time + baseTime);
        s.Dist = saturatingInt(s.Dist + baseDist);
        return s;
    };
    for (const TTourSample& s : added)
        samples.push_back(shifted(s));
    for (const TTourSample& m : marks)
        tour.Marks.push_back(shifted(m));

    CompleteSlot(tour, 0, units);
    tour.slot(0).Calories =
        saturatingInt(static_cast<long long>(tour.slot(0).Calories) + sourceCalories);
    tour.Saved = false;
    tour.TourFlags |= kFlagAppended;

    EditResult r;
    r.changed = true;
    r.channels = cvAll;
    r.marksChanged = !marks.empty();
    r.refresh = rfEvaluation | rfMarks | rfGraph | rfPuls | rfInfo | rfTable | rfTimeAxis |
                rfAxisButtons | (r.marksChanged ? rfMarkButton : 0u);
    return r;
}

} // namespace vd::tour::edit
