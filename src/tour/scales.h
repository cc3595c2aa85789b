// Scale rules of the quantity diagrams and the mapping between values and pixels.
//
// Every diagram user applies the y-scale rule and the x-tick rule before drawing; the plot map is
// the layout a diagram derives from its bounds and scales. Pure arithmetic, shared by screen and
// paper.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tour/sample.h"
#include "tour/units.h"

namespace vd::tour {

inline constexpr int kYAxisWidth = 40; // y-label strip of every screen diagram, pixels

struct YScale {
    float yMin = 0;
    float yStep = 0;
    int yDivisions = 0;
};

// The y-scale rule: [min, max] widened to multiples of raster over 10, 5 or 4 divisions
// (fewer with more diagrams shown). A range across zero keeps a grid line at 0.
YScale yScaleRule(double min, double max, int raster, int shownCount);

struct YLabel {
    double value = 0;
    std::string text;
};

// Labels of the interior grid lines (the lowest and highest line carry none): 0 decimals, or 1
// when the step has a fractional part.
std::vector<YLabel> yAxisLabels(double yMin, double yStep, int yDivisions);

struct XTicks {
    double xMin = 0;
    double xRange = 0;
    double xOffset = 0; // added to x values to get the tick values (clock axis: time of day)
    double firstTick = 0;
    double tickStep = 0;
    int tickCount = 0; // ticks 0..tickCount; negative when no tick falls into the range
};

// Base tick step: 100 (one distance unit, kept x 100) on the distance axis; on a time axis 60 s
// for ranges up to 1800 s, else 300 s.
double xTickBase(bool distanceAxis, double xMin, double xMax);

// The x-tick rule: ticks on multiples of base, the step a multiple of base giving at most 10
// intervals. Nothing for an empty range or a base that is not positive.
std::optional<XTicks> xTickRule(double xMin, double xMax, double xOffset, double base);

// Text of tick value m: on the time axis elapsed "hh:mm:ss" (hours not wrapped) or, with
// clockTime, the time of day in the user's format; on the distance axis m x 0.01 with 2 decimals.
std::string xTickText(double m, bool timeAxis, bool clockTime, const TUnits& units);

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct ValuePoint {
    double x = 0;
    double y = 0;
};

// Where a diagram's plot lies: its drawing area and the strips around the plot.
struct PlotBox {
    int originX = 0, originY = 0; // top left of the area on the canvas
    int width = 0, height = 0;
    int yAxisWidth = 0;  // y-label strip left of the plot
    int xAxisHeight = 0; // x-label strip below the plot; 0 = no x labels
    int rightMargin = 0; // value panel right of the plot
};

// The layout of one diagram: plot position and pixels per value unit on both axes.
struct PlotMap {
    int plotLeft = 0, plotWidth = 0;
    int plotBottom = 0, plotHeight = 0;
    double xMin = 0, xScale = 0; // pixels per x unit; 0 = not drawable
    double yMin = 0, yScale = 0; // pixels per y unit; 0 = not drawable

    bool drawable() const { return xScale != 0 && yScale != 0; }
    int plotRight() const { return plotLeft + plotWidth; }

    // Untruncated pixel coordinates.
    double exactX(double x) const { return plotLeft + (x - xMin) * xScale; }
    double exactY(double y) const { return plotBottom - (y - yMin) * yScale; }
    // Pixel of a value, truncated. Minus / plus the largest float stand for the plot's left /
    // right edge in x, and for the plot bottom / the canvas top in y.
    PixelPoint toPixel(double x, double y) const;
    // Value of a pixel; (0, 0) while a scale is zero.
    ValuePoint toValue(int px, int py) const;
};

PlotMap layoutPlot(const PlotBox& box, double xMin, double xRange, double yMin, double yStep,
                   int yDivisions);

// x value of a mark on the graph axes: its time in seconds, or on the distance axis its
// distance in hundredths of the display unit.
double markX(const TTourSample& mark, bool distanceAxis, const TUnits& units);
// Marks drawn on a range: those whose x value lies within [rangeStart, rangeEnd], both ends
// included. Returns their indices in the list.
std::vector<int> marksInRange(const std::vector<TTourSample>& marks, bool distanceAxis,
                              const TUnits& units, double rangeStart, double rangeEnd);
// The first mark whose x value lies within [lo, hi]; -1 when none does.
int markBetween(const std::vector<TTourSample>& marks, bool distanceAxis, const TUnits& units,
                double lo, double hi);

// Pixel rows top..bottom (inclusive) of the heart-rate zone band between the y pixels of the
// upper and lower limit, kept within the plot (plotTop: the plot's top row). Empty when the band
// lies outside the plot.
struct PixelRows {
    int top = 0, bottom = -1;
    bool empty() const { return bottom < top; }
};
PixelRows bandRows(const PlotMap& map, int plotTop, double upperLimit, double lowerLimit);

// Pixel coordinates are kept within +-kPixelLimit, a range any painter handles.
inline constexpr int kPixelLimit = 1 << 22;
// Truncates a pixel coordinate towards zero, within +-kPixelLimit.
int truncPixel(double v);

} // namespace vd::tour
