/*
 * Keeps the bar as an image that is repainted on a change of size; a side of zero or less leaves
 * it null, and Paint() then does nothing.
 */
#include "views/diagram/info_bar.h"

#include "views/diagram/painting.h"

namespace vd::views {

TInfoBar::TInfoBar(int width, int height) {
    SetSize(width, height, true);
}

void TInfoBar::SetSize(int width, int height, bool redraw) {
    if (width == surface_.width() && height == surface_.height())
        return;
    // Without redraw the new pixels stay undefined until Paint() runs.
    surface_ = width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage();
    if (redraw)
        Paint();
}

void TInfoBar::Paint() {
    if (surface_.isNull())
        return;
    QPainter p(&surface_);
    PaintOn(p, surface_.rect());
}

void TInfoBar::PaintOn(QPainter& p, const QRect& area) {
    paintRaisedPanel(p, area);
}

} // namespace vd::views
