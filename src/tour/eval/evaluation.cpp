/*
 * Builds the evaluation page's groups, each a heading and a list of labelled figures for one
 * channel. kGroups fixes the order of the groups and which recompute flags refresh them.
 * EvaluationGroup asks figuresOf which figures a channel has, takes each from slot 0, slot 1 or
 * both through figureOf, and formats it. Values are converted to display units before they are
 * subtracted or turned into text.
 */
#include "tour/eval/evaluation.h"

#include "common/number_format.h"

namespace vd::tour {

namespace {

struct GroupSpec {
    int channel;
    unsigned flags; // CalcFlags (and 0x400 / 0x800) that refresh the group
};

// Flags 0x01 (altitude) also refresh every group computed from the altitudes.
constexpr GroupSpec kGroups[] = {
    {chAlti, 0x01},
    {chTemp, 0x20},
    {chLeist, 0x08 | 0x01},
    {chSpeed, 0x04},
    {chSkiSpeed, 0x80 | 0x01},
    {chCad, 0x10},
    {chPuls, 0x02},
    {chSteigen, 0x40 | 0x01},
    {chSinken, 0x40 | 0x01},
    {chSteigung, 0x800 | 0x01},
    {chGefaelle, 0x400 | 0x01},
};

// fCount is a figure of its own, the number of climbs or descents, and not the length of the enum.
enum Figure { fMax, fMin, fDiff, fMean, fUp, fDown, fCount };

std::vector<Figure> figuresOf(int channel) {
    switch (channel) {
    case chAlti:
        return {fMax, fMin, fDiff, fMean, fUp, fDown};
    case chTemp:
    case chPuls:
        return {fMax, fMin, fMean};
    case chSteigen:
    case chSinken:
        return {fMax, fMean, fCount};
    default:
        return {fMax, fMean};
    }
}

const char* labelOf(Figure f) {
    switch (f) {
    case fMax:
        return "Max:";
    case fMin:
        return "Min:";
    case fDiff:
        return "Diff:";
    case fMean:
        return "Mittel:";
    case fUp:
        return "auf:";
    case fDown:
        return "ab:";
    case fCount:
        return "Anzahl:";
    }
    return "";
}

double displayValue(int channel, double metric, const TUnits& u) {
    switch (channel) {
    case chAlti:
    case chSteigen:
    case chSinken:
        return u.AltiValue(metric); // rates in m/min become ft/min
    case chTemp:
        return u.TempValue(metric);
    case chSpeed:
    case chSkiSpeed:
        return u.SpeedValue(metric);
    default:
        return metric;
    }
}

// Speeds, altitude and temperature have their decimals fixed here; the other channels take them
// from channelInfo. A difference uses the same number as the values it comes from.
int decimalsOf(int channel) {
    if (channel == chSpeed || channel == chSkiSpeed)
        return 1;
    if (channel == chAlti || channel == chTemp)
        return 0;
    return channelInfo(channel).decimals;
}

std::string headingOf(int channel, const TUnits& u) {
    std::string unit;
    switch (channel) {
    case chAlti:
        unit = u.AltiUnitText(true);
        break;
    case chTemp:
        unit = u.TempUnitText(true);
        break;
    case chSpeed:
    case chSkiSpeed:
        unit = u.SpeedUnitText(true);
        break;
    case chSteigen:
    case chSinken:
        unit = u.ClimbUnitText(true);
        break;
    default:
        unit = std::string("[") + channelInfo(channel).unit + "]";
        break;
    }
    return std::string(channelInfo(channel).text) + " " + unit;
}

// The figure of one slot in display units; counts stay counts.
double figureOf(const TTourData& tour, int slot, int channel, Figure f, const TUnits& u) {
    const TTourSlot& s = tour.slot(slot);
    const StatReadout r = ReadStat(s.Stats[channel]);
    switch (f) {
    case fMax:
        return displayValue(channel, r.max, u);
    case fMin:
        return displayValue(channel, r.min, u);
    case fDiff:
        return displayValue(channel, r.max, u) - displayValue(channel, r.min, u);
    case fMean:
        return displayValue(channel, r.mean, u);
    case fUp:
        return u.AltiValue(s.UpAlti);
    case fDown:
        return u.AltiValue(s.DownAlti);
    case fCount:
        return channel == chSteigen ? s.CountSteigen : s.CountSinken;
    }
    return 0;
}

} // namespace

StatReadout ReadStat(const TValueStat& stat) {
    StatReadout r;
    r.max = stat.max;
    r.min = stat.min;
    // Without any counted values the mean is 0, which avoids a division by zero. The sum is
    // converted first, so 7 over 2 gives 3.5.
    r.mean = stat.n > 0 ? double(stat.sum) / stat.n : 0;
    return r;
}

const std::vector<int>& EvaluationChannels() {
    // Built once on the first call, in the order of kGroups; the returned reference stays valid
    // afterwards.
    static const std::vector<int> channels = [] {
        std::vector<int> v;
        for (const GroupSpec& g : kGroups)
            v.push_back(g.channel);
        return v;
    }();
    return channels;
}

bool EvaluationGroupSelected(int channel, unsigned flags) {
    for (const GroupSpec& g : kGroups)
        if (g.channel == channel)
            return (g.flags & flags) != 0;
    return false;
}

EvalGroup EvaluationGroup(const TTourData& tour, int channel, EvalMode mode, const TUnits& u) {
    EvalGroup g;
    // Checked before the channel indexes Stats or reaches channelInfo; the caller gets a default
    // group without lines.
    if (channel < 0 || channel >= kChannelCount)
        return g;
    g.channel = channel;
    g.heading = headingOf(channel, u);
    const int decimals = decimalsOf(channel);
    for (Figure f : figuresOf(channel)) {
        double v = 0;
        switch (mode) {
        case EvalMode::Main:
            v = figureOf(tour, 0, channel, f, u);
            break;
        case EvalMode::Compared:
            v = figureOf(tour, 1, channel, f, u);
            break;
        case EvalMode::Difference:
            // Main minus compared, so a negative figure means the compared tour has the larger
            // one. Subtracting converted values lets the offset of °F cancel: 20 and 15 °C are 68
            // and 59 °F, which gives 9.
            v = figureOf(tour, 0, channel, f, u) - figureOf(tour, 1, channel, f, u);
            break;
        }
        EvalLine line;
        line.label = labelOf(f);
        line.value = v;
        // Counts are whole numbers held in a double, so the cast loses nothing and they print
        // without decimals, 3 against 5 as "-2". line.value keeps the unrounded figure beside the
        // text.
        line.text =
            f == fCount ? std::to_string(static_cast<long long>(v)) : formatFixed(v, decimals);
        g.lines.push_back(std::move(line));
    }
    return g;
}

} // namespace vd::tour
