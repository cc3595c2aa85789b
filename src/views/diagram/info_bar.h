// TInfoBar: the raised bar across the top of the graph and pulse pages, on which the cursor
// heads and mark flags sit.
#pragma once

#include <QImage>
#include <QPainter>

namespace vd::views {

class TInfoBar {
public:
    TInfoBar(int width, int height);

    // Nothing happens when the size is unchanged; else the bitmap is resized and, with redraw,
    // painted.
    void SetSize(int width, int height, bool redraw);
    void Paint();
    // Paints the bar straight onto any painter, e.g. a printer's.
    static void PaintOn(QPainter& p, const QRect& area);

    const QImage& surface() const { return surface_; }
    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }

private:
    QImage surface_;
};

} // namespace vd::views
