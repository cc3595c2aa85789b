// The statistics table of the information printout: one row per channel with maximum, mean and,
// for altitude, heart rate and temperature, minimum and range, taken from the evaluation page's
// figures. Plain C++.
#pragma once

#include <string>
#include <vector>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::views {

struct StatRow {
    int channel = 0;
    std::string label; // channel name and unit in brackets
    std::string max, mean, min, range; // min and range empty where the channel has none
};

// Rows for every channel of the evaluation page except the sample gradient, in the page's order.
// With difference, the figures are those of the difference mode (own minus compared tour).
std::vector<StatRow> statisticsRows(const tour::TTourData& tour, const tour::TUnits& units,
                                    bool difference);

} // namespace vd::views
