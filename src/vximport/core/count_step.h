// The record count of a linked VX8.x: asked again at every tick until the device tells it,
// whatever each request's result. A window waits for its user's "Abbruch"; without a window the
// wait is bounded.
#pragma once

#include <cstdint>

#include "vximport/core/vx_step.h"

namespace vd::vximport {

class CountStep : public VxStep {
public:
    enum class End { Open, Counted, NoCount, LinkLost, Cancelled };

    CountStep(VxTimings timings, bool bounded) : t_(timings), bounded_(bounded) {}

    void onCallResult(std::uint8_t result, VxClock::time_point asked) override;
    void onEvent(const VxLinkEvent& e, VxClock::time_point now) override;
    void onTick(VxClock::time_point now) override;
    void cancel(VxClock::time_point now) override;

    End end() const { return end_; }
    int count() const { return count_; }
    // The last request's result.
    std::uint8_t callResult() const { return callResult_; }

private:
    void finish(End end);

    VxTimings t_;
    bool bounded_;
    bool started_ = false;
    VxClock::time_point deadline_{};
    End end_ = End::Open;
    int count_ = 0;
    std::uint8_t callResult_ = 0;
};

} // namespace vd::vximport
