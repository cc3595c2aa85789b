// The pixel path of one diagram curve, traced from a sample table.
//
// Points left of the plot only move the pen; the first point inside after one left of it starts
// at the segment's crossing of the left edge, and the first point right of the plot ends the
// curve at the crossing of the right edge. There is no clipping in y. A no-value y leaves a gap.
#pragma once

#include <vector>

#include "tour/scales.h"
#include "tour/tour_grid.h"

namespace vd::tour {

// Rows firstRow..lastRow of a table; the x column read as an integer, the y column as a float.
struct CurveSource {
    const TTourGrid* table = nullptr;
    int yColumn = 0;
    int xColumn = 0;
    int firstRow = 0;
    int lastRow = -1;
};

// Polylines of one curve, stored back to back: polyline i has runs[i] points.
struct CurvePath {
    std::vector<PixelPoint> points;
    std::vector<int> runs;

    void clear() {
        points.clear();
        runs.clear();
    }
};

// Replaces out with the curve of src on map. Consecutive equal pixels are stored once, and the
// points within one pixel column are cut down to the first, the lowest, the highest and the last.
void traceCurve(const PlotMap& map, const CurveSource& src, CurvePath& out);

} // namespace vd::tour
