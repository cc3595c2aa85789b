/*
 * Turns a tour's marks into display text for the marks table and the recovery panel. Each header
 * text, width and cell is worked out on its own from a column number, the units and, for cells,
 * one sample, so no state is kept between calls. A column outside the table gives an empty text.
 * The recovery texts share wholeText with the heart-rate column, so both treat a missing rate
 * alike.
 */
#include "tour/eval/mark_rows.h"

#include <cmath>

#include "common/number_format.h"
#include "tour/derived/saturate.h"

namespace vd::tour {

namespace {

constexpr int kFirstDay = 86400; // stamp of 1 January 1970; earlier stamps carry no date

// A missing, infinite or NaN value gives an empty text, which MarkCellOf also takes as the sign to
// leave the cell's number unset.
std::string wholeText(float v) {
    if (!hasValue(v) || !std::isfinite(v))
        return {};
    return std::to_string(saturatingTrunc(v));
}

} // namespace

std::string MarkHeaderText(int row, int col, const TUnits& u) {
    static const char* const kNames[kMarkColumns] = {
        "lfd.", "Datum", "Uhrzeit", "Zeit", "Weg", "H\xC3\xB6he", "Herzfrequenz", "Bezeichnung"};
    if (col < 0 || col >= kMarkColumns)
        return {};
    if (row == 0)
        return kNames[col];
    if (row != 1)
        return {};
    switch (col) {
    case mcDist:
        return u.DistUnitText(true);
    case mcAlti:
        return u.AltiUnitText(true);
    case mcPuls:
        return "[bpm]";
    default:
        return {};
    }
}

int MarkColumnWidth(int col) {
    if (col == mcNr)
        return 40;
    if (col == mcName)
        return 280;
    return 70;
}

MarkCell MarkCellOf(const TTourSample& m, int index, int col, const TUnits& u) {
    MarkCell c;
    // Stamp 86399 leaves date and clock blank, while 86400 already shows 1 January 1970.
    const bool dated = m.Stamp >= kFirstDay;
    switch (col) {
    case mcNr:
        c.text = std::to_string(index + 1);
        c.value = m.Stamp;
        break;
    case mcDate:
        if (dated)
            c.text = u.DateText(stampToDateTime(m.Stamp));
        break;
    case mcClock:
        if (dated)
            c.text = u.TimeText(stampToDateTime(m.Stamp));
        break;
    case mcTime:
        c.text = DurationText(m.Time, kDurTourWindow);
        c.value = m.Time;
        break;
    case mcDist: {
        const ValueText d = u.DistText(m.Dist);
        c.text = d.text;
        c.value = saturatingTrunc(d.value);
        break;
    }
    case mcAlti:
        if (hasValue(m.Alti) && std::isfinite(m.Alti)) {
            const ValueText a = u.AltiText(m.Alti);
            c.text = a.text;
            c.value = saturatingTrunc(a.value);
        }
        break;
    case mcPuls:
        c.text = wholeText(m.Puls);
        if (!c.text.empty())
            c.value = saturatingTrunc(m.Puls);
        break;
    case mcName:
        c.text = m.Name;
        break;
    default:
        break;
    }
    return c;
}

int ChooseMarkByName(const std::vector<TTourSample>& marks, const std::string& previous) {
    if (marks.empty())
        return -1;
    // Runs backwards so that the last of several equal names wins; the index is signed so that it
    // can pass 0 and end the loop.
    for (int i = int(marks.size()) - 1; i >= 0; --i)
        if (marks[i].Name == previous)
            return i;
    return 0;
}

RecoveryTexts RecoveryTextsOf(const TTourSample& mark) {
    return {wholeText(mark.Puls), wholeText(mark.RecPuls)};
}

} // namespace vd::tour
