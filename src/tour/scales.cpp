/*
 * Turns value ranges into round axis scales and tick positions, and converts between values and
 * canvas pixels. A diagram first gets its y scale from yScaleRule and its ticks from xTickRule,
 * then passes the results to layoutPlot. The PlotMap it receives serves the conversions after
 * that, including the rows of the zone band. No state is kept; a zero scale in the map marks a
 * diagram that cannot be drawn.
 */
#include "tour/scales.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/number_format.h"

namespace vd::tour {

namespace {

// Values beyond this (damaged data) are pulled in so that the step search stays short.
constexpr double kValueLimit = 1e7;

double sane(double v) {
    // std::clamp would let NaN through, because comparisons with it are false.
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -kValueLimit, kValueLimit);
}

} // namespace

YScale yScaleRule(double min, double max, int raster, int shownCount) {
    min = sane(min);
    max = sane(max);
    if (min > max)
        std::swap(min, max);
    // A zero range lying on a multiple of raster would end in a step of 0.
    if (min == max)
        max += 1;
    const double r = raster < 1 ? 1 : raster;
    const int d = shownCount >= 6 ? 4 : shownCount < 3 ? 10 : 5;

    double lo = std::floor(min / r) * r;
    double hi = std::ceil(max / r) * r;
    if (lo < 0 && hi > 0) {
        // Steps below (max - min) / d give more than d intervals; start just under that.
        double j = std::max(1.0, std::floor((max - min) / (d * r)));
        // Each side of zero is counted in whole steps, which keeps a grid line at 0. For -30..170
        // with raster 50 and d = 4, step 50 needs 1 + 4 intervals, so step 100 is taken with 1 + 2
        // and yMin is -100.
        for (;; j += 1) {
            const double step = j * r;
            lo = std::floor(min / step) * step;
            hi = std::ceil(max / step) * step;
            if (lo / -step + hi / step <= d)
                return {float(lo), float(step), d};
        }
    }
    double range = hi - lo;
    const double u = std::ceil(range / (d * r));
    // Widens downwards while lo is above 0, then upwards: 100..480 with raster 50 and d = 10
    // starts as 100..500 and ends as 0..500, step 50.
    while (range < d * r * u) {
        if (lo > 0)
            lo -= r;
        else
            hi += r;
        range = hi - lo;
    }
    return {float(lo), float(range / d), d};
}

std::vector<YLabel> yAxisLabels(double yMin, double yStep, int yDivisions) {
    std::vector<YLabel> labels;
    const int decimals = yStep != std::trunc(yStep) ? 1 : 0;
    for (int i = 1; i < yDivisions; ++i) {
        const double v = yMin + i * yStep;
        labels.push_back({v, formatFixed(v, decimals)});
    }
    return labels;
}

double xTickBase(bool distanceAxis, double xMin, double xMax) {
    if (distanceAxis)
        return 100;
    return xMax - xMin < 1801 ? 60 : 300;
}

std::optional<XTicks> xTickRule(double xMin, double xMax, double xOffset, double base) {
    if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(xOffset))
        return std::nullopt;
    if (xMin == xMax || !(base > 0) || !std::isfinite(base))
        return std::nullopt;
    XTicks t;
    t.xMin = xMin;
    t.xRange = xMax - xMin;
    t.xOffset = xOffset;
    t.firstTick = std::ceil((xOffset + xMin) / base) * base;
    // For 0..5000 and base 300 the last multiple is 4800; 16 intervals are too many, so the step
    // becomes 600 and 8 remain.
    const double last = std::floor((xOffset + xMax) / base) * base;
    const double span = last - t.firstTick;
    // The first multiple of base giving at most 10 intervals.
    t.tickStep = span > 10 * base ? std::ceil(span / (10 * base)) * base : base;
    // Negative when no multiple of base lies in the range: 10..50 with base 60 gives first 60,
    // last 0 and count -1.
    t.tickCount = int(std::ceil(span / t.tickStep));
    return t;
}

std::string xTickText(double m, bool timeAxis, bool clockTime, const TUnits& units) {
    if (!timeAxis)
        return formatFixed(m * 0.01, 2);
    if (clockTime) {
        // The second fmod brings negative times into the day: -60 becomes 86340.
        const double secondsOfDay = std::fmod(std::fmod(m, 86400) + 86400, 86400);
        return units.TimeText(secondsOfDay / 86400);
    }
    return DurationText(std::llround(m), kDurHms);
}

// Clamping comes first because converting a double outside the int range is undefined.
int truncPixel(double v) {
    return int(std::clamp(v, -double(kPixelLimit), double(kPixelLimit)));
}

// kNoValue is the same FLT_MAX, so a missing y value lands on row 0; a caller that wants a gap
// must test hasValue first.
PixelPoint PlotMap::toPixel(double x, double y) const {
    PixelPoint p;
    if (x == -FLT_MAX)
        p.x = plotLeft;
    else if (x == FLT_MAX)
        p.x = plotRight();
    else
        p.x = truncPixel(exactX(x));
    if (y == -FLT_MAX)
        p.y = plotBottom;
    else if (y == FLT_MAX)
        p.y = 0;
    else
        p.y = truncPixel(exactY(y));
    return p;
}

ValuePoint PlotMap::toValue(int px, int py) const {
    if (!drawable())
        return {};
    return {xMin + (px - plotLeft) / xScale, yMin - (py - plotBottom) / yScale};
}

PlotMap layoutPlot(const PlotBox& box, double xMin, double xRange, double yMin, double yStep,
                   int yDivisions) {
    PlotMap m;
    // Height 200 with a 20-pixel label strip gives 179, so the plot covers the 180 rows from
    // originY to plotBottom, both included.
    m.plotHeight = box.height - box.xAxisHeight - 1;
    const double ySpan = yDivisions * yStep;
    m.yScale = ySpan != 0 ? m.plotHeight / ySpan : 0;
    m.plotWidth = box.width - box.rightMargin - box.yAxisWidth - 1;
    m.xScale = xRange != 0 ? m.plotWidth / xRange : 0;
    m.plotLeft = box.originX + box.yAxisWidth;
    m.plotBottom = box.originY + box.height - box.xAxisHeight - 1;
    m.xMin = xMin;
    m.yMin = yMin;
    return m;
}

double markX(const TTourSample& mark, bool distanceAxis, const TUnits& units) {
    // The value is in hundredths of the unit, matching the tick base of 100: Dist 1250 gives 1250
    // in km, about 777 in miles.
    return distanceAxis ? units.DistText(mark.Dist).value : mark.Time;
}

std::vector<int> marksInRange(const std::vector<TTourSample>& marks, bool distanceAxis,
                              const TUnits& units, double rangeStart, double rangeEnd) {
    std::vector<int> in;
    for (int i = 0; i < int(marks.size()); ++i) {
        const double x = markX(marks[i], distanceAxis, units);
        if (x >= rangeStart && x <= rangeEnd)
            in.push_back(i);
    }
    return in;
}

int markBetween(const std::vector<TTourSample>& marks, bool distanceAxis, const TUnits& units,
                double lo, double hi) {
    for (int i = 0; i < int(marks.size()); ++i) {
        const double x = markX(marks[i], distanceAxis, units);
        if (x >= lo && x <= hi)
            return i;
    }
    return -1;
}

PixelRows bandRows(const PlotMap& map, int plotTop, double upperLimit, double lowerLimit) {
    if (!map.drawable())
        return {};
    int top = map.toPixel(map.xMin, upperLimit).y;
    int bottom = map.toPixel(map.xMin, lowerLimit).y;
    if (top > bottom)
        std::swap(top, bottom);
    // Clipping a band outside the plot crosses its rows over: 5..12 with plotTop 20 becomes
    // 20..12, which empty() reports.
    return {std::max(top, plotTop), std::min(bottom, map.plotBottom)};
}

} // namespace vd::tour
