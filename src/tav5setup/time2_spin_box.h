// The spin field of the second time's hour: shown with two digits, and its arrows wrap around
// the day (up from 23 gives 0, down from 0 gives 23).
#pragma once

#include <QSpinBox>

namespace vd::tav5 {

class Time2SpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    void stepBy(int steps) override {
        const int next = value() + steps;
        setValue(next > 23 ? 0 : next < 0 ? 23 : next);
    }

protected:
    QString textFromValue(int v) const override {
        return v < 0 ? QString::number(v) : QString::asprintf("%.2d", v);
    }
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

} // namespace vd::tav5
