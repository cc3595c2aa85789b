/*
 * Keeps running sums of time, altitude and distance over the last window_ steps, so that adding a
 * step costs the same for any window. Until start has set a window, add does nothing.
 */
#include "tour/derived/smoothing.h"

namespace vd::tour {

int TSmoothing::WindowFor(int dt) {
    switch (dt) {
    case 2:
        return 5;
    case 5:
        return 2;
    default:
        return 0;
    }
}

void TSmoothing::start(int window) {
    if (on() || window < 1 || window > kMaxSteps)
        return;
    window_ = window;
}

void TSmoothing::add(int dt, double dh, int dd) {
    if (!on())
        return;
    Step& slot = ring_[pos_];
    // Once the ring is full, pos_ is at the oldest step, which must leave the sums before it is
    // overwritten.
    if (filled_ == window_) {
        sumT_ -= slot.dt;
        sumH_ -= slot.dh;
        sumD_ -= slot.dd;
    } else {
        ++filled_;
    }
    slot = {dt, dh, dd};
    sumT_ += dt;
    sumH_ += dh;
    sumD_ += dd;
    pos_ = (pos_ + 1) % window_;
}

bool SmoothingDevice(std::uint8_t deviceType, int deviceVariant) {
    return (deviceType == 1 && deviceVariant == 3) || (deviceType == 3 && deviceVariant == 0);
}

} // namespace vd::tour
