// The channel table of the graph page: names, colours and formats of the eight graphed channels.
#pragma once

#include <QString>
#include <cstdint>

#include "tour/units.h"

namespace vd::views {

inline constexpr int kGraphChannels = 8;

// What the graph adds to a channel's name, unit and decimals (tour::channelInfo).
struct GraphChannel {
    const char* shortName;     // UTF-8, value panel title
    std::uint32_t curveColour; // 0x00BBGGRR
    std::uint32_t compareColour;
    const char* button; // control name
    const char* hint;   // UTF-8
    int raster;         // y-scale raster
};

const GraphChannel& graphChannel(int channel);
QString graphName(int channel);
int graphDecimals(int channel);
// Unit text of a graphed channel in the user's units (altitude, speeds and temperature).
QString graphUnit(int channel, const tour::TUnits& units);
// Display value of a metric statistic of a channel.
double graphValue(int channel, double metric, const tour::TUnits& units);

} // namespace vd::views
