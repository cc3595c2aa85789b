#include "tour/curve_path.h"

#include <algorithm>
#include <cmath>

#include "tour/sample.h"

namespace vd::tour {

namespace {

class PathBuilder {
public:
    explicit PathBuilder(CurvePath& out) : out_(out) { out_.clear(); }

    void lineTo(PixelPoint p) {
        if (!open_) {
            out_.runs.push_back(0);
            open_ = true;
        } else if (out_.points.back() == p) {
            return;
        }
        out_.points.push_back(p);
        ++out_.runs.back();
    }
    void lift() { open_ = false; }

private:
    CurvePath& out_;
    bool open_ = false;
};

// y of the segment (x0, y0)-(x1, y1) where it crosses x.
double crossing(double x0, double y0, double x1, double y1, double x) {
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

} // namespace

void traceCurve(const PlotMap& map, const CurveSource& src, CurvePath& out) {
    PathBuilder path(out);
    if (!src.table || !map.drawable())
        return;
    const int last = std::min(src.lastRow, src.table->rowCount() - 1);
    const int left = map.plotLeft, right = map.plotRight();

    bool havePrev = false; // prevX/prevY hold the last point with a value
    double prevX = 0, prevY = 0;
    for (int row = std::max(src.firstRow, 0); row <= last; ++row) {
        const float y = src.table->cell(row, src.yColumn).asFloat();
        if (!hasValue(y) || !std::isfinite(y)) {
            path.lift();
            havePrev = false;
            continue;
        }
        const double ex = map.exactX(src.table->cell(row, src.xColumn).asInt());
        const double ey = map.exactY(y);
        const int px = truncPixel(ex);
        if (px < left) {
            path.lift();
        } else if (px > right) {
            if (havePrev && truncPixel(prevX) <= right) {
                if (truncPixel(prevX) < left)
                    path.lineTo({left, truncPixel(crossing(prevX, prevY, ex, ey, left))});
                path.lineTo({right, truncPixel(crossing(prevX, prevY, ex, ey, right))});
            }
            return;
        } else {
            if (havePrev && truncPixel(prevX) < left)
                path.lineTo({left, truncPixel(crossing(prevX, prevY, ex, ey, left))});
            path.lineTo({px, truncPixel(ey)});
        }
        havePrev = true;
        prevX = ex;
        prevY = ey;
    }
}

} // namespace vd::tour
