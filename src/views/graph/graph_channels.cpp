#include "views/graph/graph_channels.h"

#include "tour/channels.h"

namespace vd::views {

namespace {
constexpr std::uint32_t kGray = 0x808080;
constexpr GraphChannel kTable[kGraphChannels] = {
    {"Höhe", 0xFF0000, kGray, "btnGraphAlti", "Höhe ein/aus", 50},
    {"Steigung", 0x000080, kGray, "btnGraphSteig", "Steigung ein/aus", 1},
    {"Herzfreq.", 0x000000, kGray, "btnGraphPuls", "Herzfrequenz ein/aus", 10},
    {"Geschwind.", 0x00FF00, kGray, "btnGraphSpeed", "Geschwindikeit ein/aus", 10},
    {"Skigeschw.", 0x00FF00, kGray, "btnGraphSkiSpeed", "Skigeschwindigkeit ein/aus", 10},
    {"Leistung", 0xFFFF00, kGray, "btnGraphPower", "Leistung ein/aus", 50},
    {"Trittfreq.", 0x0000FF, kGray, "btnGraphCad", "Trittfrequenz ein/aus", 10},
    {"Temperatur", 0xFF00FF, kGray, "btnGraphTemp", "Temperatur ein/aus", 10},
};
} // namespace

const GraphChannel& graphChannel(int channel) {
    return kTable[channel >= 0 && channel < kGraphChannels ? channel : 0];
}

QString graphName(int channel) {
    return QString::fromUtf8(tour::channelInfo(channel).text);
}

int graphDecimals(int channel) {
    return tour::channelInfo(channel).decimals;
}

QString graphUnit(int channel, const tour::TUnits& units) {
    switch (channel) {
    case tour::chAlti:
        return QString::fromStdString(units.AltiUnitText());
    case tour::chSpeed:
    case tour::chSkiSpeed:
        return QString::fromStdString(units.SpeedUnitText());
    case tour::chTemp:
        return QString::fromStdString(units.TempUnitText());
    default:
        return QString::fromUtf8(tour::channelInfo(channel).unit);
    }
}

double graphValue(int channel, double metric, const tour::TUnits& units) {
    switch (channel) {
    case tour::chAlti:
        return units.AltiValue(metric);
    case tour::chSpeed:
    case tour::chSkiSpeed:
        return units.SpeedValue(metric);
    case tour::chTemp:
        return units.TempValue(metric);
    default:
        return metric;
    }
}

} // namespace vd::views
