// TSlider: head and line of one cursor of the graph page.
//
// The head is a small silver image with the cursor's elapsed time and distance. Moving a cursor
// restores the pixels saved under its old head and line, saves those under the new ones and draws
// the head and a one-pixel line, so that the diagrams below are never redrawn.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <climits>

namespace vd::views {

class TSlider {
public:
    static constexpr int kBeyondEnd = INT_MAX; // row and offset of a cursor past the tour's end

    TSlider(int headHeight, int time, int distance);

    // Moves the rectangles only; returns the head's left edge.
    int SetX(int x);
    // Sets the vertical extent of the line; returns x.
    int SetLine(int top, int bottom);
    void SetTime(int seconds);
    // Distance x 100 in display units.
    void SetDistance(int value);
    void SetValues(int time, int distance);

    // Restores the pixels saved under the head and line (nothing when none are saved).
    void Lift(QImage& target);
    // Saves the pixels under the head and line, then draws the head at (headLeft, 1) and a
    // one-pixel gray line along the line rectangle.
    void Place(QImage& target);
    // Lift, move to x, Place.
    void MoveTo(QImage& target, int x);
    // Head and line area, for copying to the screen.
    QRect footprint() const { return headRect_.united(lineRect_); }

    int x() const { return x_; }
    int headWidth() const { return headWidth_; }
    int headLeft() const { return headLeft_; }
    QRect headRect() const { return headRect_; }
    QRect lineRect() const { return lineRect_; }
    int timeValue() const { return timeValue_; }
    int distanceValue() const { return distanceValue_; }
    const QImage& head() const { return head_; }
    const QString& timeText() const { return timeText_; }
    const QString& distanceText() const { return distanceText_; }

    // Sample at or before the cursor and seconds past it; kBeyondEnd past the tour's end.
    int row = kBeyondEnd, offset = kBeyondEnd;
    int compareRow = kBeyondEnd, compareOffset = kBeyondEnd;

private:
    void writeBand(int y, const QString& text);

    QFont font_;
    int headHeight_ = 0;
    int headWidth_ = 0;
    int x_ = -1;
    int headLeft_ = 0;
    QRect headRect_, lineRect_;
    int lineTop_ = 0, lineBottom_ = 0;
    int timeValue_ = 0, distanceValue_ = 0;
    int textCentre_ = 0, timeTextY_ = 1, distanceTextY_ = 0, textHeight_ = 0;
    QString timeText_, distanceText_;
    QImage head_, savedHead_, savedLine_;
    QPoint savedHeadAt_, savedLineAt_;
    bool saved_ = false;
};

} // namespace vd::views
