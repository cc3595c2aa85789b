/*
 * Expands the increments stored in a tour's records into samples with absolute values. decodeTour
 * follows the ring from the start record and passes each record to a Walk, whose running time,
 * distance, altitude and pulse carry over from one record to the next; records must therefore
 * arrive in ring order, after start(). storeTotals() writes the sums once the walk ends.
 * decodeRawBlock runs the same decoder on a separate block and then completes the derived values
 * and marks.
 */
#include "device/core/tour_decode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/bcd.h"
#include "tour/derived/zones.h"
#include "tour/edit/marks.h"
#include "tour/device_codes.h"

namespace vd::device {

namespace {

// Running values of the walk over a tour's records.
class Walk {
public:
    Walk(tour::TTourData& tour, DeviceKind k, int interval)
        : tour_(tour), kind_(k), interval_(interval) {}

    void start(const Record& r) {
        // The start record becomes a sample at time 0 and distance 0; its altitude and pulse are
        // the base to which all later changes are added.
        tour::TTourSample s = tour::NewSample(tour::kFirstDataRow);
        alti_ = float(startAltitude(r));
        puls_ = float(startPulse(kind_, r));
        s.Alti = alti_;
        s.Puls = puls_;
        s.Stamp = stampAt(0);
        tour_.AddSample(0, s);
    }

    // A record of six samples; next is the record that follows it.
    void samples(const Record& r, const Record& next) {
        // This variant records no cadence and counts the mark offset in tens of seconds.
        const bool noCadence = kind_.kind == tour::kFamilyTav4 && kind_.variant == 1;
        float cad = noCadence ? 0.f : float(r.b[2]);
        float temp = float(r.temperature());
        // A record's cadence and temperature apply at its beginning and run in a straight line to
        // those of the next record: cadence 60 followed by 72 gives 60, 62, 64 up to 70. Before
        // any other record type they stay level.
        float cadStep = 0, tempStep = 0;
        if (next.type() == kRecSamples) {
            if (!noCadence)
                cadStep = (float(next.b[2]) - cad) / kSamplesPerRecord;
            tempStep = (float(next.temperature()) - temp) / kSamplesPerRecord;
        } else if (next.type() == kRecPartial) {
            // Only the temperature is taken from a partial record, so the cadence keeps its value
            // up to the end.
            tempStep = (float(next.temperature()) - temp) / kSamplesPerRecord;
        }
        const int recordStart = time_;
        const int offset = r.b[3] * (noCadence ? 10 : 1);
        // -1 can never fall within a sample, so offset 0 sets no mark.
        const int markTime = offset == 0 ? -1 : recordStart + offset;
        for (int i = 0; i < kSamplesPerRecord; ++i) {
            cad_ = cad + i * cadStep;
            const int before = time_;
            addSample(r.sampleWord(i), interval_, std::floor(temp + i * tempStep));
            // The sample's start is excluded and its end included, so a mark on a boundary is set
            // once. At 20 s, offset 45 falls in the third sample, 40 to 60. An offset beyond the
            // six samples sets none.
            if (before < markTime && markTime <= time_)
                addMark(markTime, before);
        }
        // Left for the samples of a following partial record, which do not set a cadence
        // themselves.
        cad_ = cad + kSamplesPerRecord * cadStep;
    }

    // The last, partial record: constant temperature, no slope, no mark.
    void partial(const Record& r) {
        PartialSamples p = partialSamples(partialSeconds(kind_, r), interval_);
        for (int i = 0; i < p.count; ++i)
            addSample(r.sampleWord(i), sampleSeconds(p, i, interval_), float(r.temperature()));
    }

    void storeTotals() {
        tour::TTourSlot& slot = tour_.slot(0);
        slot.TotalTime = time_;
        slot.RunTime = runTime_;
        slot.TotalDist = dist_;
    }

private:
    // Without a start stamp the result must stay 0 (unknown); adding the time would make it look
    // like a real stamp.
    std::int32_t stampAt(int time) const { return tour_.StartStamp ? tour_.StartStamp + time : 0; }

    void addSample(std::uint16_t word, int seconds, float temp) {
        SampleStep step = decodeSampleWord(word);
        time_ += seconds;
        dist_ += step.dist10m;
        alti_ += float(step.altiM);
        // The pulse is held at 0 in the running value itself, so the next change counts from 0,
        // not from a negative sum.
        puls_ = std::max(0.f, puls_ + float(pulsChangeOfCode(kind_.kind, step.pulsCode)));
        // Riding time takes the whole duration of a sample that covered any distance and nothing
        // of one that covered none.
        if (step.dist10m != 0)
            runTime_ += seconds;
        tour::TTourSample s = tour::NewSample(tour::kFirstDataRow + tour_.SampleCount(0));
        s.Time = time_;
        s.Dist = dist_;
        s.Alti = alti_;
        s.Puls = puls_;
        s.Temp = temp;
        s.Cad = std::floor(cad_);
        s.Stamp = stampAt(time_);
        tour_.AddSample(0, s);
    }

    // A mark within the sample just added, which began at time `before`. Row 0: its values at
    // its own time and its recovery pulse are completed once all samples are known.
    void addMark(int markTime, int before) {
        // Copies the newest sample, so the sample has to be added before its mark.
        tour::TTourSample m = *tour_.GetSample(0, tour_.SampleCount(0) - 1);
        m.Row = 0;
        m.Time = markTime;
        m.Stamp = stampAt(before);
        m.Name = "Marke" + std::to_string(tour_.Marks.size() + 1);
        tour_.AddMark(std::move(m));
    }

    tour::TTourData& tour_;
    DeviceKind kind_;
    int interval_;
    int time_ = 0, dist_ = 0, runTime_ = 0;
    float alti_ = 0, puls_ = 0, cad_ = 0;
};

// Calories of a TAV4Pro end record: the word at byte 6 holds BCD digits, the one at 4 thousands.
int caloriesOf(const Record& end) {
    // 0x0345 at byte 6 and 2 at byte 4 give 2345; digits that are not BCD count as 0.
    return int(fromBcd(end.word(6), 4).value_or(0)) + 1000 * end.word(4);
}

} // namespace

int decodeTour(const RecordRing& ring, DeviceKind k, std::size_t startWord, tour::TTourData& tour) {
    const Record start = ring.at(startWord);
    if (start.type() != kRecStart)
        return -1;
    Walk walk(tour, k, sampleInterval(k, start.modeByte()));
    walk.start(start);

    // Counts the start record already; the loop adds each record it reads. A start, two sample
    // records, a partial and an end make 5 * 8 = 40 words.
    int words = int(kRecordWords);
    std::size_t pos = ring.next(startWord);
    // Every record of the ring at most once: a damaged ring without a partial record ends here.
    for (std::size_t n = 1; n < ring.recordCount(); ++n, pos = ring.next(pos)) {
        const Record r = ring.at(pos);
        words += int(kRecordWords);
        if (r.type() == kRecSamples) {
            // The following record is read ahead only for the slopes; the loop still handles it in
            // its own turn.
            walk.samples(r, ring.at(ring.next(pos)));
            continue;
        }
        // Without a partial record the tour is incomplete: any other type leads to the totals so
        // far and -1.
        if (r.type() != kRecPartial)
            break;
        walk.partial(r);
        walk.storeTotals();
        const Record end = ring.at(ring.next(pos));
        const bool ended = end.type() == kRecEnd;
        if (k.kind == tour::kFamilyTav4 && k.variant == 3 && ended)
            tour.slot(0).Calories = caloriesOf(end);
        // TAV4 tours need their end record. For other kinds its place is counted even if another
        // record stands there. The samples and totals are already stored in both cases.
        if (k.kind == tour::kFamilyTav4 && !ended)
            return -1;
        return words + int(kRecordWords);
    }
    walk.storeTotals();
    return -1;
}

Status decodeRawBlock(tour::TTourData& tour, std::span<const std::uint8_t> block,
                      const tour::TUnits& units) {
    const DeviceKind k{tour.DeviceType, tour.DeviceVariant};
    // Refused before the tour is changed. DeviceType and DeviceVariant must have been set by the
    // caller.
    if (k.kind < tour::kFamilyTav4 || k.kind > tour::kFamilyTav5)
        return Status::Unsupported;
    // The block is treated as a ring from word 0; an incomplete record at its end is ignored. A
    // block without one whole record ends as Damaged.
    const RecordRing ring(block, RecordArea{0, block.size() / 2});
    const int words = decodeTour(ring, k, 0, tour);
    // Run even after a failed decode, so the samples gained up to then have their derived values
    // as well.
    tour::CompleteSlot(tour, 0, units);
    tour::edit::CompleteMarks(tour);
    return words > 0 ? Status::Ok : Status::Damaged;
}

} // namespace vd::device
