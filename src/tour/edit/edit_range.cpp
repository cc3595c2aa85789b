/*
 * Carries an edit between slot 0 and the dialog's whole-number fields. InitialEditFields fills the
 * fields from the sample at the range start, CheckEditField limits typed text, MakeEditRequest
 * turns the fields into metric values with changed flags, and ApplyEdit writes them back.
 * ApplyEdit settles the start sample first, then copies its values over the stretch and, if asked,
 * shifts later altitudes. Derived values, marks and the zone come last, because marks are
 * refreshed from the finished samples.
 */
#include "tour/edit/edit_range.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "tour/derived/calculate.h"
#include "tour/derived/saturate.h"
#include "tour/derived/zones.h"
#include "tour/edit/marks.h"

namespace vd::tour::edit {

namespace {

// Field limits in metric units.
constexpr double kAltiMinM = -1000, kAltiMaxM = 9000;
constexpr double kTempMinC = -50, kTempMaxC = 50;
constexpr int kCountMax = 254; // heart rate and cadence

// One channel of the dialog: its check box, its changed flag, the sample field it writes and
// the derived values that depend on it.
struct ChannelEdit {
    unsigned rangeBit;
    unsigned changedBit;
    float TEditRequest::*value;
    float TTourSample::*field;
    unsigned calc;
};

// Altitude has to stay first, since kAltiChannel picks it out by position for the shift of later
// samples.
constexpr std::array<ChannelEdit, 4> kChannels{{
    {ebAltiRange, ebAltiChanged, &TEditRequest::alti, &TTourSample::Alti, cvAlti},
    {ebPulsRange, ebPulsChanged, &TEditRequest::puls, &TTourSample::Puls, cvPuls},
    {ebCadRange, ebCadChanged, &TEditRequest::cad, &TTourSample::Cad, cvCad},
    {ebTempRange, ebTempChanged, &TEditRequest::temp, &TTourSample::Temp, cvTemp},
}};
constexpr int kAltiChannel = 0;

// Nearest whole number, halves away from zero, so -2.7 °C shows as -3.
int wholeField(float v, double display) {
    // The test is on the stored metric value, so a sample without a value leaves the field empty
    // whatever the conversion makes of it.
    return hasValue(v) ? saturatingTrunc(std::round(display)) : kEmptyField;
}

// Altitude change between two values; nothing to shift by when either has no value.
float altiChange(float now, float before) {
    return hasValue(now) && hasValue(before) ? now - before : 0.0f;
}

// Accepts whole numbers only: "12.5" leaves ptr short of end and gives nothing, as does a number
// too large for int. The plus sign is removed first because from_chars does not take one.
std::optional<int> parseWhole(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return v;
}

// The range start's key: the Time of a row's sample, else the range's own key.
std::optional<int> startKey(const TTourData& tour, const TRange& range) {
    if (range.kind != RangeKind::Rows)
        return range.from;
    const TTourSample* s = tour.GetSample(0, range.from);
    if (!s)
        return std::nullopt;
    return s->Time;
}

} // namespace

std::optional<TEditFields> InitialEditFields(const TTourData& tour, const TRange& range,
                                             const TUnits& units) {
    auto key = startKey(tour, range);
    if (!key)
        return std::nullopt;
    auto s = tour.SampleAt(0, range.kind == RangeKind::Distance, *key);
    if (!s)
        return std::nullopt;
    TEditFields f;
    f.alti = wholeField(s->Alti, units.AltiValue(s->Alti));
    f.puls = wholeField(s->Puls, s->Puls);
    f.cad = wholeField(s->Cad, s->Cad);
    f.temp = wholeField(s->Temp, units.TempValue(s->Temp));
    return f;
}

std::optional<int> CheckEditField(EditField field, std::string_view text, const TUnits& units) {
    if (text.empty())
        return kEmptyField;
    auto v = parseWhole(text);
    if (!v)
        return std::nullopt;
    // Heart rate and cadence keep these limits; the other two replace them with converted metric
    // ones. In °F, -50 to 50 °C becomes -58 to 122, so an entry of 130 comes back as 122.
    double lo = 0, hi = kCountMax;
    if (field == EditField::Alti) {
        lo = units.AltiValue(kAltiMinM);
        hi = units.AltiValue(kAltiMaxM);
    } else if (field == EditField::Temp) {
        lo = units.TempValue(kTempMinC);
        hi = units.TempValue(kTempMaxC);
    }
    return std::clamp(*v, saturatingTrunc(lo), saturatingTrunc(hi));
}

TEditRequest MakeEditRequest(const TRange& range, unsigned rangeBits, const TEditFields& initial,
                             const TEditFields& current, const TUnits& units) {
    TEditRequest r;
    r.range = range;
    r.bits = rangeBits &
             (ebAltiRange | ebPulsRange | ebCadRange | ebTempRange | ebChangeItem | ebChangeAll);
    auto value = [](int field, auto convert) {
        return field == kEmptyField ? kEditNoValue : float(convert(double(field)));
    };
    auto same = [](double x) { return x; };
    r.alti = value(current.alti, [&](double x) { return units.AltiToMetres(x); });
    r.puls = value(current.puls, same);
    r.cad = value(current.cad, same);
    r.temp = value(current.temp, [&](double x) { return units.TempToCelsius(x); });
    // Compares the whole-number fields, so rounding alone sets no flag: 123.4 m shown as 123 and
    // left alone stays unflagged, and ApplyEdit keeps the 123.4.
    if (current.alti != initial.alti)
        r.bits |= ebAltiChanged;
    if (current.puls != initial.puls)
        r.bits |= ebPulsChanged;
    if (current.cad != initial.cad)
        r.bits |= ebCadChanged;
    if (current.temp != initial.temp)
        r.bits |= ebTempChanged;
    return r;
}

EditResult ApplyEdit(TTourData& tour, const TEditRequest& request, const TUnits& units) {
    TRange range = request.range;
    if (range.from > range.to)
        std::swap(range.from, range.to);
    bool byDistance = range.kind == RangeKind::Distance;
    if (range.kind == RangeKind::Rows) {
        const TTourSample* first = tour.GetSample(0, range.from);
        const TTourSample* last = tour.GetSample(0, range.to);
        if (!first || !last)
            return {};
        range = {RangeKind::Time, first->Time, last->Time};
        byDistance = false;
    }
    const FoundSample q = tour.FindSample(0, byDistance, range.from);
    if (!q.found)
        return {};

    const unsigned bits = request.bits;
    unsigned affected = 0;
    for (const ChannelEdit& c : kChannels)
        if (bits & (c.rangeBit | c.changedBit))
            affected |= c.calc;
    // Returns before the first write, so a request with only mode bits inserts no sample and
    // leaves Saved alone.
    if (affected == 0)
        return {};

    // q's new values are the values of the whole range.
    TTourSample qs = q.sample;
    std::array<float, kChannels.size()> rangeValue{};
    float d = 0; // altitude change to carry on to later samples
    for (std::size_t k = 0; k < kChannels.size(); ++k) {
        const ChannelEdit& c = kChannels[k];
        if (!(bits & (c.rangeBit | c.changedBit)))
            continue;
        const float entered = request.*c.value;
        const float before = qs.*c.field;
        // An empty field removes the value. A ticked box without a changed entry keeps the
        // sample's own unrounded value, which then spreads over the range.
        if (entered == kEditNoValue)
            qs.*c.field = kNoValue;
        else if (bits & c.changedBit)
            qs.*c.field = entered;
        rangeValue[k] = qs.*c.field;
        if (k == kAltiChannel)
            d = altiChange(qs.Alti, before);
    }

    auto& samples = tour.slot(0).Samples;
    const int qi = q.isNew ? q.pos : q.index;
    if (q.isNew)
        samples.insert(samples.begin() + qi, qs);
    else
        samples[qi] = qs;
    bool inserted = q.isNew;

    const bool anyRange = bits & (ebAltiRange | ebPulsRange | ebCadRange | ebTempRange);
    int ri = qi;
    if (anyRange) {
        // Looked up only after q is in place, so that ri counts an inserted q; a position found
        // earlier could be one too low.
        const FoundSample r = tour.FindSample(0, byDistance, range.to);
        ri = r.isNew ? r.pos : r.index;
        if (r.isNew)
            samples.insert(samples.begin() + ri, r.sample);
        inserted = inserted || r.isNew;
    }
    // q is already written, so the loop starts behind it. With the altitude box ticked, d ends as
    // the change of the range's last sample, the one that later samples adjoin.
    for (int i = qi + 1; i <= ri; ++i) {
        for (std::size_t k = 0; k < kChannels.size(); ++k) {
            const ChannelEdit& c = kChannels[k];
            if (!(bits & c.rangeBit))
                continue;
            const float before = samples[i].*c.field;
            samples[i].*c.field = rangeValue[k];
            if (k == kAltiChannel)
                d = altiChange(rangeValue[k], before);
        }
    }
    // Keeps the profile beyond the edit in shape: if the last set sample rose from 480 to 500 m, d
    // is 20 and a following 490 becomes 510. Without the altitude box only q was set, so the shift
    // starts right behind q even when another channel's range reaches further.
    if ((bits & ebChangeAll) && (affected & cvAlti) && d != 0) {
        const int lastSet = bits & ebAltiRange ? ri : qi;
        for (int i = lastSet + 1; i < int(samples.size()); ++i)
            if (hasValue(samples[i].Alti))
                samples[i].Alti += d;
    }

    // An inserted sample adds a point to every channel, so all are recomputed then, not just the
    // edited ones.
    const unsigned calc = inserted ? unsigned(cvAll) : affected;
    CalculateValues(tour, 0, calc, units);

    // Marks follow the edited samples; a heart-rate change also reaches recovery values that
    // lie in the edited stretch.
    const bool pulsChanged = affected & cvPuls;
    bool marksChanged = false;
    for (TTourSample& m : tour.Marks) {
        const bool after = m.Time >= qs.Time;
        // A mark before the edit is refreshed when its recovery time reaches the edit: with the
        // edit at 600 s, a mark at 450 s reads at 630 s and is included, one at 400 s reads at 580
        // s and is not.
        const bool recovery =
            pulsChanged && static_cast<long long>(m.Time) + kRecoverySeconds >= qs.Time;
        if (after) {
            if (auto s = tour.SampleAt(0, false, m.Time)) {
                m.Alti = s->Alti;
                m.Puls = s->Puls;
                m.Cad = s->Cad;
                m.Temp = s->Temp;
            }
        }
        if (recovery)
            m.RecPuls = RecoveryPuls(tour, m.Time);
        marksChanged = marksChanged || after || recovery;
    }
    if (pulsChanged || inserted)
        RecomputeZone(tour, 0);

    tour.Saved = false;
    tour.TourFlags |= kFlagEdited;
    EditResult result;
    result.changed = true;
    result.channels = calc;
    result.marksChanged = marksChanged;
    result.refresh = rfEvaluation | rfGraph | rfInfo | rfTable | rfTimeAxis | rfAxisButtons |
                     (pulsChanged || inserted ? rfPuls : 0u) | (marksChanged ? rfMarks : 0u);
    return result;
}

} // namespace vd::tour::edit
