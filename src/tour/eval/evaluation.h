// The evaluation page's figures: statistics per channel of the own tour, the compared tour or
// their difference, formatted in the user's units.
#pragma once

#include <string>
#include <vector>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::tour {

// Items of the mode choice, in this order.
enum class EvalMode : int {
    Main = 0,       // "Haupttour": slot 0
    Compared = 1,   // "Untertour": slot 1
    Difference = 2, // "Vergleich Haupttour - Untertour": slot 0 minus slot 1
};

// Maximum, minimum and mean (sum / n, 0 for an empty statistic) of a channel, in metric units.
struct StatReadout {
    double max = 0;
    double min = 0;
    double mean = 0;
};
StatReadout ReadStat(const TValueStat& stat);

struct EvalLine {
    std::string label; // "Max:"
    std::string text;  // "412"
    double value = 0;  // the number shown, in display units
};

struct EvalGroup {
    int channel = 0;
    std::string heading; // channel name and unit: "Höhe [m]"
    std::vector<EvalLine> lines;
};

// The groups of the page, in the page's order (altitude, temperature, power, speed, ski speed,
// cadence, heart rate, climb rate, descent rate, uphill and downhill gradient).
const std::vector<int>& EvaluationChannels();

// Whether a refresh with these CalcFlags touches the group of a channel; 0x400 selects the
// downhill and 0x800 the uphill gradient group.
bool EvaluationGroupSelected(int channel, unsigned flags);

// One group. In the difference mode every figure is that of slot 0 minus that of slot 1, each
// converted to display units before subtracting (so a temperature difference stays a
// difference in degrees Fahrenheit).
EvalGroup EvaluationGroup(const TTourData& tour, int channel, EvalMode mode, const TUnits& units);

} // namespace vd::tour
