/*
 * Draws a spoked wheel with QPainter at a requested size and bundles three such drawings into an
 * icon.
 */
#include "shell/ui/wheel_icon.h"

#include <QPainter>

#include <cmath>

namespace vd::shell {

QPixmap wheelPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit square and scaled, so every size shows the same wheel.
    p.scale(size / 64.0, size / 64.0);
    const QColor blue(0x3a, 0x5a, 0x8c);
    p.setPen(QPen(blue, 6));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 32), 27, 27);
    p.setPen(QPen(blue, 2));
    // Each line crosses the whole wheel through its centre, so 8 lines at steps of 180 / 8 = 22.5
    // degrees give 16 spokes.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 8;
        p.drawLine(QPointF(32 - 26 * std::cos(a), 32 - 26 * std::sin(a)),
                   QPointF(32 + 26 * std::cos(a), 32 + 26 * std::sin(a)));
    }
    // The hub is drawn last to cover the point where the spokes cross.
    p.setBrush(blue);
    p.drawEllipse(QPointF(32, 32), 5, 5);
    return pm;
}

QIcon wheelIcon() {
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(wheelPixmap(size));
    return icon;
}

} // namespace vd::shell
