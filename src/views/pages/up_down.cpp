/*
 * Keeps a position within a range and moves it by arrow clicks. Only step signals, and only when
 * the position really changes; setRange and setPosition adjust it silently, so an owner can write
 * a value back without triggering itself.
 */
#include "views/pages/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vd::views {

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void TUpDown::setRange(int min, int max) {
    min_ = min;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds:
    // setRange(50, 40) gives 50 to 50.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::setPosition(int position) {
    position_ = std::clamp(position, min_, max_);
}

void TUpDown::step(int delta) {
    const int next = std::clamp(position_ + delta, min_, max_);
    if (next == position_)
        return;
    position_ = next;
    emit stepped(position_);
}

} // namespace vd::views
