// TUpDown: the pair of arrow buttons beside a number field that steps its value by one
// within a range.
#pragma once

#include <QWidget>

class QToolButton;

namespace vd::views {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // Sets the position, kept within the range, without signalling.
    void setPosition(int position);
    int position() const { return position_; }
    // One step as an arrow click makes it.
    void step(int delta);

signals:
    void stepped(int position);

private:
    QToolButton *up_, *down_;
    int min_ = 0, max_ = 100, position_ = 0;
};

} // namespace vd::views
