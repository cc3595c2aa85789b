/*
 * Walks the ring of records, going round a second time only for a tour that runs over its end, and
 * turns closed tours into list entries. A start record opens a tour, sample records add to its
 * time, distance and climb, and an end record closes it. The entries are then sorted and numbered,
 * and only after that are the counters at each start worked out, since that step relies on the
 * order. Dates and times that form no valid value go to the caller's function and do not stop the
 * scan.
 */
#include "device/core/tour_scan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "device/core/records.h"
#include "device/core/tour_date.h"
#include "tour/device_codes.h"

namespace vd::device {

namespace {

// The limit is on recording time, not riding time: 119 s is dropped, 120 s is listed.
constexpr int kMinListedSeconds = 120;

// Figures of the tour being scanned.
struct OpenTour {
    std::size_t firstWord = 0;
    Record start;
    int interval = 20;
    int recTimeS = 0, dist10m = 0, runTimeS = 0;
    // Empty until a start record sets it, because the threshold depends on the device kind.
    // countSamples and makeEntry dereference it, so they may run only for a tour that was opened.
    std::optional<ScanHysteresis> climb;
};

// Counts the samples of a record; secondsOf(i) is the duration of sample i.
template <class SecondsOf>
void countSamples(OpenTour& t, DeviceKind k, const Record& r, int count, SecondsOf secondsOf) {
    // A TAV5 at short intervals counts riding time by record, not by sample.
    const bool perRecord = k.kind == tour::kFamilyTav5 && t.interval < 10;
    int recordDist = 0, recordTime = 0;
    for (int i = 0; i < count; ++i) {
        SampleStep s = decodeSampleWord(r.sampleWord(i));
        int sec = secondsOf(i);
        t.recTimeS += sec;
        t.dist10m += s.dist10m;
        t.climb->add(s.altiM);
        if (!perRecord && s.dist10m != 0)
            t.runTimeS += sec;
        recordDist += s.dist10m;
        recordTime += sec;
    }
    // Three samples of 5 s with distances 0, 2, 0 add 15 s here, where counting by sample would
    // add 5 s.
    if (perRecord && recordDist > 0)
        t.runTimeS += recordTime;
}

void report(const DateIssueFn& fn, const DateIssue& issue) {
    // The caller may pass no function, and calling an empty std::function throws.
    if (fn)
        fn(issue);
}

void setDate(TourEntry& e, DeviceKind k, const DeviceDate& header, const StartClock& c,
             const DateIssueFn& fn) {
    TourDate d = tourDate(header, c.month, c.day);
    // The VX414M scan knows no move to March.
    if (d.outcome == TourDate::MovedToMarch && k.kind != tour::kFamilyVx414) {
        report(fn, {DateIssue::SetDeviceDate, d.year, d.month, d.day, {}});
        e.date = d.date;
    } else if (d.outcome == TourDate::Valid) {
        e.date = d.date;
    } else {
        // A VX414 date moved to March ends up here too, so it is reported as a conversion error
        // and the entry gets date 0.
        report(fn, {DateIssue::DateConversion, d.year, c.month, c.day, {}});
        e.date = 0;
    }
}

void setStartTime(TourEntry& e, DeviceKind k, const StartClock& c, const DateIssueFn& fn) {
    if (encodeTime(c.hour, c.minute, 0)) {
        e.startSeconds = c.hour * 3600 + c.minute * 60;
        return;
    }
    // An invalid time becomes midnight for every kind, but only a TAV5 reports it.
    e.startSeconds = 0;
    if (k.kind == tour::kFamilyTav5) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:00", c.hour, c.minute);
        report(fn, {DateIssue::TimeConversion, 0, 0, 0, text});
    }
}

// Called only for tours long enough to be listed, so a dropped tour raises no date or time
// message.
TourEntry makeEntry(const OpenTour& t, DeviceKind k, const DeviceDate& header,
                    const DateIssueFn& fn) {
    TourEntry e;
    e.firstWord = t.firstWord;
    StartClock c = startClock(k, t.start);
    setDate(e, k, header, c, fn);
    setStartTime(e, k, c, fn);
    e.recTimeS = t.recTimeS;
    e.dist10m = t.dist10m;
    e.runTimeS = t.runTimeS;
    if (auto m = modeIndex(k, t.start.modeByte()))
        e.mode = tour::ModeText(k.kind, k.variant, *m);
    e.climbM = t.climb->climbM();
    e.descentM = t.climb->descentM();
    return e;
}

void counterPass(std::vector<TourEntry>& entries, ImageView image, DeviceKind k) {
    if (auto life = lifetimeCounters(image, k)) {
        // Takes the tours off the device's totals from the newest back to the oldest. With 1000 km
        // in the device and last tours of 30 km and then 50 km, the starts become 950 km for the
        // newest and 920 km for the one before.
        LifetimeCounters run = *life;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            run.runTimeS -= it->runTimeS;
            // Whole kilometres, cut off per tour: 1299 units of 10 m count as 12 km.
            run.distKm -= it->dist10m / 100;
            run.climbM -= it->climbM;
            run.descentM -= it->descentM;
            it->startRunTimeS = run.runTimeS;
            it->startDistKm = run.distKm;
            it->startClimbM = run.climbM;
            it->startDescentM = run.descentM;
        }
        return;
    }
    for (TourEntry& e : entries) {
        e.startRunTimeS = e.runTimeS;
        e.startDistKm = e.dist10m / 100;
        e.startClimbM = e.climbM;
        e.startDescentM = e.descentM;
    }
}

} // namespace

std::string dateIssueTitle(const DateIssue& issue) {
    return issue.kind == DateIssue::SetDeviceDate ? "Datumsfehler" : "Fehler";
}

std::string dateIssueText(const DateIssue& issue) {
    char text[160];
    switch (issue.kind) {
    case DateIssue::SetDeviceDate:
        return "Datum des TAV4 einstellen.";
    case DateIssue::DateConversion:
        std::snprintf(text, sizeof text,
                      "Fehler beim Konvertieren des Datumsformates (j=%d,m=%d,d=%d)", issue.year,
                      issue.month, issue.day);
        return text;
    case DateIssue::TimeConversion:
        return "Fehler beim Konvertieren der Uhrzeit '" + issue.timeText + "'";
    }
    return {};
}

ScanHysteresis::ScanHysteresis(DeviceKind k) {
    if (k.kind == tour::kFamilyTav5)
        threshold_ = 3;
    else if (k.kind == tour::kFamilyTav4 && k.variant == 3)
        threshold_ = 2;
    else
        threshold_ = 4;
}

// Changes collect until their sum reaches the threshold, then the whole sum is booked. At
// threshold 4, the steps +2, +1, +3 book 6 m of climb, while +2, -2 book nothing. A rest below the
// threshold at the tour's end is not counted.
void ScanHysteresis::add(int changeM) {
    acc_ += changeM;
    if (std::abs(acc_) < threshold_)
        return;
    if (acc_ > 0)
        climb_ += acc_;
    else
        descent_ -= acc_;
    acc_ = 0;
}

std::vector<TourEntry> scanTours(ImageView image, DeviceKind k, const DeviceDate& header,
                                 const DateIssueFn& fn) {
    std::vector<TourEntry> entries;
    RecordRing ring(image, k);
    if (ring.empty())
        return entries;

    OpenTour t;
    bool inTour = false, wrapped = false, done = false;
    std::size_t pos = ring.first();
    for (;;) {
        Record r = ring.at(pos);
        switch (r.type()) {
        case kRecStart:
            // A start record met while a tour is open drops that tour, since only an end record
            // lists one.
            t = OpenTour{pos, r, sampleInterval(k, r.modeByte()), 0, 0, 0, ScanHysteresis(k)};
            inTour = true;
            break;
        case kRecSamples:
            if (inTour)
                countSamples(t, k, r, kSamplesPerRecord, [&](int) { return t.interval; });
            break;
        case kRecPartial:
            if (inTour) {
                PartialSamples p = partialSamples(partialSeconds(k, r), t.interval);
                countSamples(t, k, r, p.count,
                             [&](int i) { return sampleSeconds(p, i, t.interval); });
            }
            break;
        case kRecEnd:
            if (inTour) {
                inTour = false;
                if (t.recTimeS >= kMinListedSeconds)
                    entries.push_back(makeEntry(t, k, header, fn));
                // After the turn, the first end record closes the tour carried over; going on
                // would list tours of the first turn again.
                if (wrapped)
                    done = true;
            }
            break;
        default:
            break;
        }
        if (done)
            break;
        if (ring.isLast(pos)) {
            // A tour open at the end of the ring goes on at its start; one turn more at most.
            if (!inTour || wrapped || ring.at(ring.first()).type() == kRecStart)
                break;
            wrapped = true;
        }
        pos = ring.next(pos);
    }
    // The sort is stable, so tours with the same date and start time keep their ring order.
    std::stable_sort(entries.begin(), entries.end(), [](const TourEntry& a, const TourEntry& b) {
        return a.date != b.date ? a.date < b.date : a.startSeconds < b.startSeconds;
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].number = int(i) + 1;
    counterPass(entries, image, k);
    return entries;
}

} // namespace vd::device
