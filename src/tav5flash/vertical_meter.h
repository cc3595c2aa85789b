// A vertical progress meter: a bar that fills from the bottom in proportion to its value, with
// the value written above it.
#pragma once

#include <QWidget>

namespace vd::tav5flash {

class TVerticalMeter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
public:
    explicit TVerticalMeter(QWidget* parent = nullptr);

    void setMaximum(int maximum);
    void setValue(int value);
    int maximum() const { return maximum_; }
    int value() const { return value_; }

    QSize sizeHint() const override { return {46, 200}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int maximum_ = 100;
    int value_ = 0;
};

} // namespace vd::tav5flash
