/*
 * Holds the fixed names, units and decimals of the channels and looks them up by number.
 */
#include "tour/channels.h"

namespace vd::tour {

namespace {
// Indexed by the Channel values, so the rows must keep that enum's order. The degree unit is split
// in two literals because C is a hex digit and would extend the escape.
constexpr ChannelInfo kChannels[kChannelCount] = {
    {"chAlti", "H\xC3\xB6he", "m", 0},
    {"chGrad", "Steigung", "%", 1},
    {"chPuls", "Herzfrequenz", "bpm", 0},
    {"chSpeed", "Geschwindigkeit", "km/h", 1},
    {"chSkiSpeed", "Skigeschwindigkeit", "km/h", 1},
    {"chLeist", "Leistung", "Watt", 0},
    {"chCad", "Trittfrequenz", "RPM", 0},
    {"chTemp", "Temperatur", "\xC2\xB0"
                             "C",
     0},
    {"chSteigen", "Steigen", "m/min", 0},
    {"chSinken", "Sinken", "m/min", 0},
    {"chSteigung", "Steigung", "%", 0},
    {"chGefaelle", "Gef\xC3\xA4lle", "%", 0},
};
} // namespace

const ChannelInfo& channelInfo(int channel) {
    if (channel < 0 || channel >= kChannelCount) channel = 0;
    return kChannels[channel];
}

} // namespace vd::tour
