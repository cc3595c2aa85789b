// The twelve channels shared by the statistics, the table columns and the graph channel table.
#pragma once

namespace vd::tour {

enum Channel : int {
    chAlti = 0,
    chGrad = 1,     // signed gradient of each sample
    chPuls = 2,
    chSpeed = 3,
    chSkiSpeed = 4,
    chLeist = 5,    // power
    chCad = 6,
    chTemp = 7,
    chSteigen = 8,  // climb rate
    chSinken = 9,   // descent rate
    chSteigung = 10, // uphill gradient over hysteresis steps
    chGefaelle = 11, // downhill gradient
};
inline constexpr int kChannelCount = 12;

struct ChannelInfo {
    const char* id;   // "chAlti"
    const char* text; // UTF-8 display name
    const char* unit; // metric unit text
    int decimals;
};

const ChannelInfo& channelInfo(int channel);

} // namespace vd::tour
