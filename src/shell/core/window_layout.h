// Where the child windows go when the user tiles or cascades them in the client area.
#pragma once

#include <vector>

namespace vd::shell {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// count windows in a grid of nearly square cells that fills width x height exactly: as many
// columns as the square root rounded up, the windows of a short last row share its width.
std::vector<WindowRect> tileRects(int count, int width, int height);

// The wanted rectangle made to fit the room: no larger than it, moved the least to lie inside
// it (a room without size counts as one pixel).
WindowRect fitInside(WindowRect wanted, WindowRect room);

// The main window's place: the wanted rectangle (the last one, or the default size at the
// area's top left) made to fit the available screen area: no larger than the area, moved
// inside it. A rectangle without size takes the default size.
WindowRect fitMainWindow(WindowRect wanted, WindowRect available, int defaultWidth, int defaultHeight);

// count windows stepped down and right by step pixels, each as large as the area allows for
// the steps; a window keeps at least two thirds of the area, the steps start again at the top
// left when they would shrink it further.
std::vector<WindowRect> cascadeRects(int count, int width, int height, int step);

} // namespace vd::shell
