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

// Within one pixel column a polyline only ever covers the span from its lowest to its highest
// point there: the points of a column are cut down to the first, the extremes in their order and
// the last, which draws the same pixels with a few points per column however long the tour.
void reduceColumns(CurvePath& path) {
    std::size_t read = 0, write = 0;
    for (int& run : path.runs) {
        const std::size_t end = read + std::size_t(run);
        const std::size_t runStart = write;
        while (read < end) {
            std::size_t next = read + 1;
            std::size_t lo = read, hi = read;
            while (next < end && path.points[next].x == path.points[read].x) {
                if (path.points[next].y < path.points[lo].y)
                    lo = next;
                if (path.points[next].y > path.points[hi].y)
                    hi = next;
                ++next;
            }
            const std::size_t keep[4] = {read, std::min(lo, hi), std::max(lo, hi), next - 1};
            std::size_t previous = end; // no point kept yet in this column
            for (std::size_t k : keep) {
                if (k == previous)
                    continue;
                path.points[write++] = path.points[k];
                previous = k;
            }
            read = next;
        }
        run = int(write - runStart);
    }
    path.points.resize(write);
}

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

    bool havePrev = false; // prevX/prevY hold the last point with a value, prevPx its pixel
    double prevX = 0, prevY = 0;
    int prevPx = 0;
    if (src.xColumn < 0 || src.xColumn >= kGridColumns || src.yColumn < 0 ||
        src.yColumn >= kGridColumns)
        return;
    for (int row = std::max(src.firstRow, 0); row <= last; ++row) {
        const auto& cells = src.table->rowCells(row);
        const float y = cells[std::size_t(src.yColumn)].asFloat();
        if (!hasValue(y) || !std::isfinite(y)) {
            path.lift();
            havePrev = false;
            continue;
        }
        const double ex = map.exactX(cells[std::size_t(src.xColumn)].asInt());
        const double ey = map.exactY(y);
        const int px = truncPixel(ex);
        if (px < left) {
            path.lift();
        } else if (px > right) {
            if (havePrev && prevPx <= right) {
                if (prevPx < left)
                    path.lineTo({left, truncPixel(crossing(prevX, prevY, ex, ey, left))});
                path.lineTo({right, truncPixel(crossing(prevX, prevY, ex, ey, right))});
            }
            reduceColumns(out);
            return;
        } else {
            if (havePrev && prevPx < left)
                path.lineTo({left, truncPixel(crossing(prevX, prevY, ex, ey, left))});
            path.lineTo({px, truncPixel(ey)});
        }
        havePrev = true;
        prevX = ex;
        prevY = ey;
        prevPx = px;
    }
    reduceColumns(out);
}

} // namespace vd::tour
