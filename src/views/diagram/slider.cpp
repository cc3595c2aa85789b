/*
 * Prepares a cursor head as an image and moves it over a finished picture by saving and restoring
 * the pixels beneath. SetX and SetLine change geometry only, and the value setters rewrite a band
 * of the head image; the target changes in Lift and Place alone. A new time or distance therefore
 * appears on the target after the next Place or MoveTo.
 */
#include "views/diagram/slider.h"

#include <QFontMetrics>
#include <QPainter>

#include "common/number_format.h"
#include "tour/units.h"
#include "views/diagram/painting.h"

namespace vd::views {

TSlider::TSlider(int headHeight, int time, int distance) : font_(arialFont(-10)) {
    QFontMetrics fm(font_);
    const QString probe = QStringLiteral("00:00:00");
    headHeight_ = std::max(1, headHeight);
    headWidth_ = fm.horizontalAdvance(probe) + 3;
    textHeight_ = fm.height();
    textCentre_ = headWidth_ / 2 + 1;
    distanceTextY_ = headHeight_ - textHeight_ - 1;
    head_ = QImage(headWidth_, headHeight_, QImage::Format_RGB32);
    QPainter p(&head_);
    p.fillRect(head_.rect(), bgrColour(kSilver));
    p.setPen(bgrColour(kGray));
    p.drawLine(0, 0, 0, headHeight_ - 1);
    p.setPen(bgrColour(kLightGray));
    p.drawLine(headWidth_ - 1, 0, headWidth_ - 1, headHeight_ - 1);
    // The painter must end here, because SetValues below opens another one on the same image.
    p.end();
    SetX(-1);
    SetValues(time, distance);
}

int TSlider::SetX(int x) {
    x_ = x;
    // A head 50 wide at x = 100 starts at 75, so the line runs down from its middle.
    headLeft_ = x - headWidth_ / 2;
    headRect_ = QRect(QPoint(headLeft_, 1), QPoint(headLeft_ + headWidth_, headHeight_ + 1));
    lineRect_ = QRect(QPoint(x - 1, lineTop_), QPoint(x + 1, lineBottom_));
    return headLeft_;
}

int TSlider::SetLine(int top, int bottom) {
    lineTop_ = top;
    lineBottom_ = bottom;
    lineRect_ = QRect(QPoint(x_ - 1, top), QPoint(x_ + 1, bottom));
    return x_;
}

void TSlider::writeBand(int y, const QString& text) {
    QPainter p(&head_);
    // The fill leaves out the first and last column, which hold the head's gray and light gray
    // edges.
    p.fillRect(QRect(QPoint(1, y), QPoint(headWidth_ - 2, y + textHeight_)), bgrColour(kSilver));
    p.setFont(font_);
    p.setPen(Qt::black);
    textOut(p, textCentre_ - p.fontMetrics().horizontalAdvance(text) / 2, y, text);
}

void TSlider::SetTime(int seconds) {
    timeValue_ = seconds;
    timeText_ = QString::fromStdString(tour::DurationText(seconds, tour::kDurHms));
    writeBand(timeTextY_, timeText_);
}

void TSlider::SetDistance(int value) {
    distanceValue_ = value;
    // The value is in hundredths: 1234 is written as 12.34.
    distanceText_ = QString::fromStdString(formatFixed(value * 0.01, 2));
    writeBand(distanceTextY_, distanceText_);
}

void TSlider::SetValues(int time, int distance) {
    SetDistance(distance);
    SetTime(time);
}

// Uses the positions stored by Place, so SetX or SetLine may be called in between.
void TSlider::Lift(QImage& target) {
    if (!saved_)
        return;
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(savedHeadAt_, savedHead_);
    p.drawImage(savedLineAt_, savedLine_);
    saved_ = false;
}

void TSlider::Place(QImage& target) {
    const QRect headArea(headLeft_, 1, headWidth_, headHeight_ + 1);
    const QRect lineArea(x_ - 1, lineTop_, 3, lineBottom_ - lineTop_ + 1);
    savedHeadAt_ = headArea.topLeft();
    savedLineAt_ = lineArea.topLeft();
    // Both areas are copied before anything is drawn. Lift must come before a second Place, or the
    // head itself would be saved as background; sliders overlapping on one target must be lifted
    // in reverse order of placing.
    savedHead_ = target.copy(headArea);
    savedLine_ = target.copy(lineArea);
    saved_ = true;
    QPainter p(&target);
    p.drawImage(headLeft_, 1, head_);
    p.setPen(QPen(bgrColour(kGray), 1));
    p.drawLine(x_, lineTop_, x_, lineBottom_);
}

void TSlider::MoveTo(QImage& target, int x) {
    Lift(target);
    SetX(x);
    Place(target);
}

} // namespace vd::views
