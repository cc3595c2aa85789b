#include "tour/edit/delete_stretch.h"

#include <algorithm>
#include <climits>

#include "tour/derived/calculate.h"
#include "tour/derived/saturate.h"
#include "tour/derived/zones.h"

namespace vd::tour::edit {

namespace {

struct Ends {
    FoundSample q, r;
};

// q and r of a range; nothing when slot 0 is empty or a row lies outside it.
std::optional<Ends> findEnds(const TTourData& tour, const TRange& range) {
    const int count = tour.SampleCount(0);
    const int from = std::min(range.from, range.to);
    const int to = std::max(range.from, range.to);
    if (range.kind != RangeKind::Rows) {
        if (from == to)
            return std::nullopt; // both cursors at one place: an empty stretch
        const bool byDistance = range.kind == RangeKind::Distance;
        Ends e{tour.FindSample(0, byDistance, from), tour.FindSample(0, byDistance, to)};
        if (!e.q.found || !e.r.found)
            return std::nullopt;
        return e;
    }
    if (from < 0 || to >= count)
        return std::nullopt;
    auto existing = [&](int i) {
        FoundSample f;
        f.found = true;
        f.index = f.pos = i;
        f.sample = *tour.GetSample(0, i);
        return f;
    };
    // A single row that is not the last is deleted by letting the next sample take its place.
    const int last = from == to && to < count - 1 ? to + 1 : to;
    return Ends{existing(from), existing(last)};
}

} // namespace

EditResult DeleteStretch(TTourData& tour, const TRange& range, const TUnits& units) {
    auto ends = findEnds(tour, range);
    if (!ends)
        return {};
    const FoundSample& q = ends->q;
    const FoundSample& r = ends->r;
    const int dT = saturatingInt(static_cast<long long>(r.sample.Time) - q.sample.Time);
    const int dD = saturatingInt(static_cast<long long>(r.sample.Dist) - q.sample.Dist);
    auto& samples = tour.slot(0).Samples;
    const bool rIsLast = !r.isNew && r.index == int(samples.size()) - 1;

    EditResult result;
    result.changed = true;

    // Marks inside the stretch go, later ones move back with the samples.
    const auto marksBefore = tour.Marks.size();
    std::erase_if(tour.Marks, [&](const TTourSample& m) {
        return m.Time >= q.sample.Time && m.Time < r.sample.Time;
    });
    result.marksChanged = tour.Marks.size() != marksBefore;
    for (TTourSample& m : tour.Marks) {
        if (m.Time < r.sample.Time)
            continue;
        m.Time -= dT;
        m.Dist -= dD;
        result.marksChanged = result.marksChanged || dT != 0 || dD != 0;
    }

    if (rIsLast) {
        samples.erase(samples.begin() + q.pos, samples.end());
        if (q.isNew)
            samples.push_back(q.sample);
        // A mark at the removed end would point past the tour.
        const int end = samples.empty() ? INT_MIN : samples.back().Time;
        const auto kept = tour.Marks.size();
        std::erase_if(tour.Marks, [&](const TTourSample& m) { return m.Time > end; });
        result.marksChanged = result.marksChanged || tour.Marks.size() != kept;
    } else {
        if (r.isNew)
            samples.insert(samples.begin() + r.pos, r.sample);
        for (auto it = samples.begin() + r.pos; it != samples.end(); ++it) {
            it->Time -= dT;
            it->Dist -= dD;
        }
        samples.erase(samples.begin() + q.pos, samples.begin() + r.pos);
    }

    CompleteSlot(tour, 0, units);
    tour.Saved = false;
    tour.TourFlags |= kFlagDeleted;
    result.channels = cvAll;
    result.refresh = rfEvaluation | rfGraph | rfPuls | rfInfo | rfTable | rfTimeAxis |
                     rfAxisButtons | (result.marksChanged ? rfMarks : 0u);
    return result;
}

} // namespace vd::tour::edit
