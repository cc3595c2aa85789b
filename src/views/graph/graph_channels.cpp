/*
 * Answers for a channel number what the graph page needs to label, colour and convert that
 * channel. Name, decimals and the default unit come from the tour's channel list, the rest from
 * the table here, and altitude, speeds and temperature go through the user's units.
 */
#include "views/graph/graph_channels.h"

#include "tour/channels.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {
constexpr std::uint32_t kGray = 0x808080;
// graphChannel uses the channel number as the row index, so the rows must follow the channel
// order. Colours have blue in the high byte: 0xFF0000 is blue and 0x0000FF is red.
constexpr GraphChannel kTable[kGraphChannels] = {
    {QT_TRANSLATE_NOOP("Velodat", "Höhe"), 0xFF0000, kGray, "btnGraphAlti", QT_TRANSLATE_NOOP("Velodat", "Höhe ein/aus"), 50},
    {QT_TRANSLATE_NOOP("Velodat", "Steigung"), 0x000080, kGray, "btnGraphSteig", QT_TRANSLATE_NOOP("Velodat", "Steigung ein/aus"), 1},
    {QT_TRANSLATE_NOOP("Velodat", "Herzfreq."), 0x000000, kGray, "btnGraphPuls", QT_TRANSLATE_NOOP("Velodat", "Herzfrequenz ein/aus"), 10},
    {QT_TRANSLATE_NOOP("Velodat", "Geschwind."), 0x00FF00, kGray, "btnGraphSpeed", QT_TRANSLATE_NOOP("Velodat", "Geschwindikeit ein/aus"), 10},
    {QT_TRANSLATE_NOOP("Velodat", "Skigeschw."), 0x00FF00, kGray, "btnGraphSkiSpeed", QT_TRANSLATE_NOOP("Velodat", "Skigeschwindigkeit ein/aus"), 10},
    {QT_TRANSLATE_NOOP("Velodat", "Leistung"), 0xFFFF00, kGray, "btnGraphPower", QT_TRANSLATE_NOOP("Velodat", "Leistung ein/aus"), 50},
    {QT_TRANSLATE_NOOP("Velodat", "Trittfreq."), 0x0000FF, kGray, "btnGraphCad", QT_TRANSLATE_NOOP("Velodat", "Trittfrequenz ein/aus"), 10},
    {QT_TRANSLATE_NOOP("Velodat", "Temperatur"), 0xFF00FF, kGray, "btnGraphTemp", QT_TRANSLATE_NOOP("Velodat", "Temperatur ein/aus"), 10},
};
} // namespace

const GraphChannel& graphChannel(int channel) {
    // A number outside 0 to 7 yields the first row, so the returned reference always refers to a
    // table entry.
    return kTable[channel >= 0 && channel < kGraphChannels ? channel : 0];
}

QString graphName(int channel) {
    return VdText::tr(tour::channelInfo(channel).text);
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
        return VdText::tr(tour::channelInfo(channel).unit);
    }
}

// Converts the same channels for which graphUnit asks the units object. A channel added to one
// switch belongs in the other too, or its number and its unit text would disagree.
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
