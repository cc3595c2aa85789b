/*
 * Polls the link in a loop of Call and Wait: each result schedules a one-tick wait, and onTick()
 * asks again until an event, a loss, a cancel or the deadline ends it.
 */
#include "vximport/core/count_step.h"

namespace vd::vximport {

void CountStep::onCallResult(std::uint8_t result, VxClock::time_point asked) {
    if (action_.kind != VxAction::Call)
        return;
    callResult_ = result;
    // The deadline counts from the first request; later ones must not push it back, or a bounded
    // wait would never end.
    if (!started_) {
        started_ = true;
        deadline_ = asked + t_.countWait;
    }
    action_ = {VxAction::Wait, asked + t_.tick};
}

void CountStep::onEvent(const VxLinkEvent& e, VxClock::time_point) {
    if (end_ != End::Open)
        return;
    if (e.kind == antlink::kEventRecordCount) {
        count_ = e.count;
        finish(End::Counted);
    } else if (isLoss(e)) {
        finish(End::LinkLost);
    }
}

void CountStep::onTick(VxClock::time_point now) {
    if (action_.kind != VxAction::Wait || now < action_.until)
        return;
    if (bounded_ && now >= deadline_)
        finish(End::NoCount);
    else
        action_ = {VxAction::Call, now};
}

void CountStep::cancel(VxClock::time_point) {
    if (end_ == End::Open)
        finish(End::Cancelled);
}

void CountStep::finish(End end) {
    end_ = end;
    action_ = {VxAction::Done, {}};
}

} // namespace vd::vximport
