/*
 * Draws the toolbar icons and the mark flag with painter calls instead of loading pictures.
 * graphGlyph sets up one pen and brush on a transparent pixmap and then branches by glyph, with
 * small helpers for the shapes that several glyphs share. The flag helper serves both the button
 * and the image that the graph page lays over its marks.
 */
#include "views/graph/graph_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QPolygonF>
#include <cmath>

#include "views/diagram/painting.h"

namespace vd::views {

namespace {

constexpr int kSize = 24;

// Angles are degrees clockwise from twelve o'clock. cos and sin start at three o'clock and y grows
// downwards, hence the 90 taken off: 90 degrees becomes 0, and a hand of length 5 ends at (17,
// 12).
void clockFace(QPainter& p, double hourAngle, double minuteAngle) {
    p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
    const QPointF c(12, 12);
    auto hand = [&](double deg, double len) {
        const double a = (deg - 90) * M_PI / 180;
        p.drawLine(c, c + QPointF(std::cos(a) * len, std::sin(a) * len));
    };
    hand(hourAngle, 5);
    hand(minuteAngle, 7);
}

void magnifier(QPainter& p, bool plus) {
    p.drawEllipse(QRectF(3.5, 3.5, 12, 12));
    p.drawLine(QPointF(14, 14), QPointF(20.5, 20.5));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// The pole stands in column 0, so that the flag sits on a mark's line.
void flag(QPainter& p, const QColor& cloth) {
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, 1, 0, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(cloth);
    p.drawPolygon(QPolygon({QPoint(1, 1), QPoint(12, 4), QPoint(1, 8)}));
    p.restore();
}

} // namespace

QIcon graphGlyph(GraphGlyph glyph, std::uint32_t colour) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Relies on the eight channel glyphs standing first in the enum, up to Temp. The glyphs after
    // it ignore the colour argument and are drawn in black, apart from the flag's red cloth.
    const QColor ink = glyph <= GraphGlyph::Temp ? bgrColour(colour) : QColor(Qt::black);
    // Light curve colours (lime, aqua) need a dark outline to be seen on a button.
    const QColor line = ink.lightness() > 150 ? ink.darker(160) : ink;
    p.setPen(QPen(line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case GraphGlyph::Alti:
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({{2, 20}, {9, 7}, {13, 13}, {16, 9}, {22, 20}}));
        break;
    case GraphGlyph::Steig:
        p.drawPolyline(QPolygonF({{2, 20}, {22, 20}, {22, 5}, {2, 20}}));
        p.drawText(QRectF(9, 12, 12, 9), Qt::AlignCenter, "%");
        break;
    case GraphGlyph::Puls: {
        QPainterPath heart;
        heart.moveTo(12, 20);
        heart.cubicTo(2, 13, 2, 5, 7, 5);
        heart.cubicTo(10, 5, 12, 8, 12, 9);
        heart.cubicTo(12, 8, 14, 5, 17, 5);
        heart.cubicTo(22, 5, 22, 13, 12, 20);
        p.setBrush(QColor(0xC0, 0x20, 0x20));
        p.setPen(QPen(ink, 1.5));
        p.drawPath(heart);
        break;
    }
    case GraphGlyph::Speed:
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so
        // this is the upper half of the dial.
        p.drawArc(QRectF(3, 5, 18, 18), 0, 180 * 16);
        p.drawLine(QPointF(12, 14), QPointF(18, 8));
        break;
    case GraphGlyph::SkiSpeed:
        p.drawLine(QPointF(2, 18), QPointF(20, 22));
        p.drawLine(QPointF(4, 13), QPointF(22, 17));
        p.drawLine(QPointF(8, 3), QPointF(8, 16));
        p.drawLine(QPointF(16, 3), QPointF(16, 19));
        break;
    case GraphGlyph::Power:
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({{14, 2}, {5, 14}, {11, 14}, {9, 22}, {19, 9}, {13, 9}}));
        break;
    case GraphGlyph::Cad:
        p.drawEllipse(QRectF(6, 6, 12, 12));
        p.drawLine(QPointF(12, 12), QPointF(19, 4));
        p.drawLine(QPointF(12, 12), QPointF(5, 20));
        break;
    case GraphGlyph::Temp:
        p.drawRoundedRect(QRectF(9.5, 2.5, 5, 13), 2.5, 2.5);
        p.setBrush(ink);
        p.drawEllipse(QRectF(7, 14, 10, 8));
        break;
    case GraphGlyph::Dist:
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.drawLine(QPointF(2, 7), QPointF(2, 17));
        p.drawLine(QPointF(22, 7), QPointF(22, 17));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        break;
    case GraphGlyph::Time:
        // The hands point to twelve and four; the watch glyph below shows ten o'clock, its hour
        // hand at 300 degrees.
        clockFace(p, 0, 120);
        p.drawLine(QPointF(12, 1.5), QPointF(12, 3.5));
        break;
    case GraphGlyph::Watch:
        clockFace(p, 300, 0);
        break;
    case GraphGlyph::ZoomIn:
        magnifier(p, true);
        break;
    case GraphGlyph::ZoomOut:
        magnifier(p, false);
        break;
    case GraphGlyph::Marke:
        p.translate(5, 2);
        // The flag reaches 12 across and 15 down, so after scaling and shifting it ends at 20 and
        // 20.75, inside the 24 pixel square.
        p.scale(1.25, 1.25);
        flag(p, bgrColour(0x0000FF));
        break;
    }
    // Painting has to be finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

QImage markFlagImage() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(bgrColour(kSilver));
    QPainter p(&img);
    // Painted without antialiasing, so no pixel is a blend of silver and red. The graph page makes
    // exactly the silver pixels transparent, and blended edges would stay visible as a fringe.
    flag(p, bgrColour(0x0000FF));
    return img;
}

} // namespace vd::views
