#include "views/print/info_stats.h"

#include "common/number_format.h"
#include "tour/channels.h"

namespace vd::views {

namespace {

struct Figures {
    double max = 0, mean = 0, min = 0;
};

std::string unitOf(int c, const tour::TUnits& u) {
    switch (c) {
    case tour::chAlti:
        return u.AltiUnitText();
    case tour::chTemp:
        return u.TempUnitText();
    case tour::chSpeed:
    case tour::chSkiSpeed:
        return u.SpeedUnitText();
    case tour::chSteigen:
    case tour::chSinken:
        return u.ClimbUnitText();
    default:
        return tour::channelInfo(c).unit;
    }
}

// A metric figure in the user's units (climb rates follow the altitude unit).
double display(int c, double v, const tour::TUnits& u) {
    switch (c) {
    case tour::chAlti:
    case tour::chSteigen:
    case tour::chSinken:
        return u.AltiValue(v);
    case tour::chTemp:
        return u.TempValue(v);
    case tour::chSpeed:
    case tour::chSkiSpeed:
        return u.SpeedValue(v);
    default:
        return v;
    }
}

int decimalsOf(int c) {
    switch (c) {
    case tour::chAlti:
    case tour::chTemp:
        return 0;
    case tour::chSpeed:
    case tour::chSkiSpeed:
        return 1;
    default:
        return tour::channelInfo(c).decimals;
    }
}

Figures figures(const tour::TTourData& t, int slot, int c, const tour::TUnits& u) {
    const tour::TValueStat& s = t.slot(slot).Stats[c];
    const double mean = s.n > 0 ? double(s.sum) / s.n : 0.0;
    return {display(c, s.max, u), s.n > 0 ? display(c, mean, u) : 0.0, display(c, s.min, u)};
}

bool hasMinimum(int c) {
    return c == tour::chAlti || c == tour::chPuls || c == tour::chTemp;
}

} // namespace

std::vector<StatRow> statisticsRows(const tour::TTourData& tour, const tour::TUnits& units,
                                    bool difference) {
    static constexpr int kOrder[] = {tour::chAlti,      tour::chPuls,    tour::chSpeed,
                                     tour::chSkiSpeed,  tour::chLeist,   tour::chCad,
                                     tour::chTemp,      tour::chSteigen, tour::chSinken,
                                     tour::chSteigung, tour::chGefaelle};
    std::vector<StatRow> rows;
    for (int c : kOrder) {
        Figures f = figures(tour, 0, c, units);
        if (difference) {
            const Figures o = figures(tour, 1, c, units);
            f = {f.max - o.max, f.mean - o.mean, f.min - o.min};
        }
        const int d = decimalsOf(c);
        StatRow row{c, std::string(tour::channelInfo(c).text) + " [" + unitOf(c, units) + "]",
                    formatFixed(f.max, d), formatFixed(f.mean, d), "", ""};
        if (hasMinimum(c)) {
            row.min = formatFixed(f.min, d);
            row.range = formatFixed(f.max - f.min, d);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vd::views
