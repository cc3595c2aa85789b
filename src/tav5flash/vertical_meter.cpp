/*
 * Draws the value as a number on top and a bar below it; the setters keep the state paintEvent()
 * needs and request a repaint.
 */
#include "tav5flash/vertical_meter.h"

#include <QPainter>
#include <algorithm>

namespace vd::tav5flash {

TVerticalMeter::TVerticalMeter(QWidget* parent) : QWidget(parent) {
    setMinimumWidth(40);
}

void TVerticalMeter::setMaximum(int maximum) {
    // Never below 1, because paintEvent() divides by it.
    maximum_ = std::max(maximum, 1);
    update();
}

void TVerticalMeter::setValue(int value) {
    value_ = std::clamp(value, 0, maximum_);
    update();
}

void TVerticalMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int textHeight = fontMetrics().height() + 4;
    const QRect text(0, 0, width(), textHeight);
    p.drawText(text, Qt::AlignCenter, QString::number(value_));
    const QRect bar = rect().adjusted(10, textHeight, -10, -2);
    p.fillRect(bar, palette().color(QPalette::Base));
    // The 64-bit product cannot overflow before the division: a bar 150 high at 50 of 100 fills
    // 75.
    const int filled = int(qint64(bar.height()) * value_ / maximum_);
    p.fillRect(QRect(bar.left(), bar.bottom() - filled + 1, bar.width(), filled),
               QColor(0x1E, 0x5A, 0xC8));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
}

} // namespace vd::tav5flash
