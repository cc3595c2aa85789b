/*
 * Integer geometry for placing windows, with no state and no window objects involved. An area is
 * either split into a grid or filled with staggered windows of equal size, and a count or an area
 * without size gives an empty list. Single rectangles are clamped into a room instead; the main
 * window's variant first replaces a rectangle without size and then goes through the same
 * clamping.
 */
#include "shell/core/window_layout.h"

#include <algorithm>
#include <cmath>

namespace vd::shell {

namespace {

// Start of part i of a length cut into n parts that differ by at most one.
int cut(int length, int n, int i) {
    // The product is formed in 64 bits, so length * i cannot overflow an int. A length of 100 in 3
    // parts starts at 0, 33 and 66, and i = n gives 100, so neighbours share an edge and no pixel
    // is left over.
    return int((long long)length * i / n);
}

} // namespace

std::vector<WindowRect> tileRects(int count, int width, int height) {
    std::vector<WindowRect> out;
    if (count <= 0 || width <= 0 || height <= 0)
        return out;
    // Five windows: the root 2.24 rounds up to 3 columns, and (5 + 2) / 3 gives 2 rows. The second
    // row holds the remaining 2 windows, each half the width.
    const int cols = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + cols - 1) / cols;
    for (int r = 0; r < rows; ++r) {
        const int inRow = std::min(cols, count - r * cols);
        const int top = cut(height, rows, r), bottom = cut(height, rows, r + 1);
        for (int c = 0; c < inRow; ++c) {
            const int left = cut(width, inRow, c), right = cut(width, inRow, c + 1);
            out.push_back({left, top, right - left, bottom - top});
        }
    }
    return out;
}

std::vector<WindowRect> cascadeRects(int count, int width, int height, int step) {
    std::vector<WindowRect> out;
    if (count <= 0 || width <= 0 || height <= 0)
        return out;
    step = std::max(1, step);
    // Steps that leave a window at least two thirds of the area in both directions.
    const int room = std::min(width, height) / 3;
    // Area 900 x 600, step 30, 10 windows: room is 200, so a round has 200 / 30 + 1 = 7 windows
    // and 6 steps. Each window is 720 x 420, and the eighth starts at 0, 0 again.
    const int perRound = std::max(1, std::min(count, room / step + 1));
    const int steps = perRound - 1;
    const int w = width - steps * step, h = height - steps * step;
    for (int i = 0; i < count; ++i) {
        const int k = i % perRound;
        out.push_back({k * step, k * step, w, h});
    }
    return out;
}

WindowRect fitInside(WindowRect wanted, WindowRect room) {
    WindowRect r = wanted;
    // The size is clamped before the position, because the upper bounds of x and y depend on it.
    // With a width no larger than the room's, the upper bound cannot fall below room.x, which
    // std::clamp requires.
    r.width = std::clamp(r.width, 1, std::max(room.width, 1));
    r.height = std::clamp(r.height, 1, std::max(room.height, 1));
    r.x = std::clamp(r.x, room.x, room.x + std::max(room.width, 1) - r.width);
    r.y = std::clamp(r.y, room.y, room.y + std::max(room.height, 1) - r.height);
    return r;
}

WindowRect fitMainWindow(WindowRect wanted, WindowRect available, int defaultWidth, int defaultHeight) {
    if (wanted.width <= 0 || wanted.height <= 0)
        wanted = {available.x, available.y, defaultWidth, defaultHeight};
    return fitInside(wanted, available);
}

} // namespace vd::shell
