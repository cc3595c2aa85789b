/*
 * Draws an endless radio-wave animation: while started, a timer moves frame_ on and requests a
 * repaint, and paintEvent derives the whole picture from frame_ and the widget's size.
 */
#include "vximport/search_animation.h"

#include <QPainter>

namespace vd::vximport {
namespace {

constexpr int kLastFrame = 29;

} // namespace

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(60);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = frame_ == kLastFrame ? 0 : frame_ + 1;
        update();
    });
}

void SearchAnimation::start() { timer_.start(); }

void SearchAnimation::stop() { timer_.stop(); }

// A radio wave sweeping out of a stick: three arcs growing with the frame.
void SearchAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(2, 2, -2, -2);
    const QPointF centre(r.left() + 4, r.center().y());
    p.setBrush(QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 4, 4);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // The arcs run a third of a cycle apart: at frame 25 their phases are 25/30, 5/30 and
        // 15/30. A larger phase makes an arc wider and fainter.
        const double phase = ((frame_ + i * 10) % (kLastFrame + 1)) / double(kLastFrame + 1);
        const double radius = 6 + phase * (r.width() - 8);
        QColor c(40, 90, 160);
        c.setAlphaF(1.0 - phase);
        p.setPen(QPen(c, 2.5));
        // Qt takes angles in sixteenths of a degree; this spans -45 to +45.
        p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                  -45 * 16, 90 * 16);
    }
}

} // namespace vd::vximport
