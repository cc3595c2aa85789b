// The statistics table of the information printout: one row per channel with maximum, mean and,
// for altitude, heart rate and temperature, minimum and range, in the user's units and in the
// formats of the evaluation page. Plain C++.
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

// Rows for every channel except the sample gradient. With difference, each figure is the own
// tour's minus the compared tour's (a mean over no values counts as 0).
std::vector<StatRow> statisticsRows(const tour::TTourData& tour, const tour::TUnits& units,
                                    bool difference);

} // namespace vd::views
