/*
 * Edits the sample and mark lists of a tour and looks samples up by time or distance. Slot numbers
 * are checked with validSlot before slot() is used, since slot() turns any number but 1 into slot
 * 0. Edits change the list alone: Row numbers, grid and totals stay as they were. FindSample needs
 * the list in ascending order of the key, and SampleAt builds on it.
 */
#include "tour/tour_data.h"

#include "tour/derived/saturate.h"

namespace vd::tour {

void TTourData::AddSample(int s, TTourSample sample) {
    if (validSlot(s)) slot(s).Samples.push_back(std::move(sample));
}

void TTourData::InsertSample(int s, int i, TTourSample sample) {
    if (!validSlot(s)) return;
    auto& list = slot(s).Samples;
    if (i < 0 || i > int(list.size())) return;
    list.insert(list.begin() + i, std::move(sample));
}

// The pointer leads into the vector, so adding or deleting samples can invalidate it.
TTourSample* TTourData::GetSample(int s, int i) {
    if (!validSlot(s)) return nullptr;
    auto& list = slot(s).Samples;
    return i >= 0 && i < int(list.size()) ? &list[i] : nullptr;
}

const TTourSample* TTourData::GetSample(int s, int i) const {
    return const_cast<TTourData*>(this)->GetSample(s, i);
}

void TTourData::DeleteSample(int s, int i) {
    if (!validSlot(s)) return;
    auto& list = slot(s).Samples;
    if (i >= 0 && i < int(list.size())) list.erase(list.begin() + i);
}

void TTourData::ClearSamples(int s) {
    if (validSlot(s)) slot(s).Samples.clear();
}

int TTourData::SampleCount(int s) const { return validSlot(s) ? int(slot(s).Samples.size()) : 0; }

void TTourData::InsertMark(int i, TTourSample m) {
    if (i >= 0 && i <= int(Marks.size())) Marks.insert(Marks.begin() + i, std::move(m));
}

TTourSample* TTourData::GetMark(int i) {
    return i >= 0 && i < int(Marks.size()) ? &Marks[i] : nullptr;
}

void TTourData::DeleteMark(int i) {
    if (i >= 0 && i < int(Marks.size())) Marks.erase(Marks.begin() + i);
}

int TTourData::FindMark(int time, bool* exact) const {
    if (exact) *exact = false;
    for (int i = 0; i < int(Marks.size()); ++i) {
        if (Marks[i].Time >= time) {
            if (exact) *exact = Marks[i].Time == time;
            return i;
        }
    }
    // No mark is late enough; InsertMark ignores -1, so a new mark for this time has to go in
    // through AddMark.
    return -1;
}

FoundSample TTourData::FindSample(int s, bool byDistance, int key) const {
    FoundSample r;
    if (!validSlot(s)) return r;
    const auto& list = slot(s).Samples;
    if (list.empty()) return r;
    auto keyOf = [byDistance](const TTourSample& x) { return byDistance ? x.Dist : x.Time; };
    const int count = int(list.size());
    r.found = true;
    auto existing = [&](int index, int pos) {
        r.index = index;
        r.pos = pos;
        r.sample = list[index];
        return r;
    };
    const TTourSample& last = list.back();
    if (keyOf(last) == key) return existing(count - 1, count - 1);
    // Nothing is extrapolated: beyond either end the end sample itself is returned, and pos tells
    // where a new one belongs.
    if (keyOf(last) < key) return existing(count - 1, count);
    if (keyOf(list.front()) >= key) return existing(0, 0);

    int lo = 0, hi = count - 1;
    // The key stays strictly between the keys at lo and hi, so these end up as its two neighbours.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (keyOf(list[mid]) == key) return existing(mid, mid);
        if (keyOf(list[mid]) < key)
            lo = mid;
        else
            hi = mid;
    }

    const TTourSample& p = list[lo];
    const TTourSample& q = list[hi];
    TTourSample n;
    // Wide arithmetic: times and distances of a damaged file can be anywhere in the int range.
    if (byDistance) {
        n.Dist = key;
        n.Time = p.Time;
        // At 1 km/h a unit of 10 m takes 36 s, so 25 units at 30 km/h take 30 s. With speed 0 the
        // earlier sample's time stands.
        if (p.Speed != 0)
            n.Time = saturatingTrunc(p.Time + (double(key) - p.Dist) / p.Speed * 36);
    } else {
        n.Time = key;
        n.Dist = saturatingTrunc(p.Dist + (double(key) - p.Time) * p.Speed / 36);
    }
    // A stamp of 0 means unknown and stays 0; 0LL makes the sum wider than int.
    if (p.Stamp != 0) n.Stamp = saturatingInt(0LL + p.Stamp + n.Time - p.Time);
    // Distance searches interpolate over time too, so n.Time must be set by now: 100 m at 60 s and
    // 110 m at 80 s give 105 m at 70 s. Neighbours with equal times make span 0.
    const double span = double(q.Time) - p.Time;
    // A missing value at either end is not interpolated: the earlier sample's value stands.
    auto lerp = [&](float a, float b) {
        if (span == 0 || !hasValue(a) || !hasValue(b)) return a;
        return float(a + (double(b) - a) * (double(n.Time) - p.Time) / span);
    };
    n.Alti = lerp(p.Alti, q.Alti);
    n.Puls = lerp(p.Puls, q.Puls);
    n.Row = p.Row;
    n.Temp = p.Temp;
    n.Cad = p.Cad;
    n.Speed = p.Speed;
    n.SkiSpeed = p.SkiSpeed;
    r.isNew = true;
    r.pos = hi;
    r.sample = std::move(n);
    return r;
}

std::optional<TTourSample> TTourData::SampleAt(int s, bool byDistance, int key) const {
    FoundSample f = FindSample(s, byDistance, key);
    if (!f.found) return std::nullopt;
    return std::move(f.sample);
}

} // namespace vd::tour
