#include "vximport/core/fetch_step.h"

#include "antlink/core/link_types.h"

namespace vd::vximport {

FetchStep::FetchStep(int index, VxTimings timings) : index_(index), t_(timings) {}

void FetchStep::onCallResult(std::uint8_t result, VxClock::time_point now) {
    if (action_.kind != VxAction::Call)
        return;
    callResult_ = result;
    if (result != antlink::kDone) {
        // Not taken: no file will come for it.
        end(VxMissingReason::RequestNotTaken, now);
        return;
    }
    if (answered_)
        pauseThenDone(now);
    else
        action_ = {VxAction::Wait, now + t_.answer};
}

void FetchStep::onEvent(const VxLinkEvent& e, VxClock::time_point now) {
    if (action_.kind == VxAction::Done)
        return;
    if (isLoss(e)) {
        linkLost(now);
        return;
    }
    // A short file may be done before the call that asked for it returns.
    const bool waiting = action_.kind == VxAction::Wait;
    if ((!waiting && action_.kind != VxAction::Call) || answered_)
        return;
    if (e.kind == antlink::kEventDeviceError) {
        why_ = VxMissingReason::Refused;
    } else if (e.kind == antlink::kEventFileDone) {
        fileName_ = e.fileName;
        why_ = VxMissingReason::NotAsked;
    } else {
        return;
    }
    answered_ = true;
    if (waiting)
        pauseThenDone(now);
}

void FetchStep::onTick(VxClock::time_point now) {
    if (action_.kind == VxAction::Wait && now >= action_.until)
        end(VxMissingReason::NoAnswer, now);
    else if (action_.kind == VxAction::Pause && now >= action_.until)
        action_ = {VxAction::Done, now};
}

void FetchStep::cancel(VxClock::time_point now) { end(VxMissingReason::Cancelled, now); }

void FetchStep::linkLost(VxClock::time_point now) { end(VxMissingReason::LinkLost, now); }

void FetchStep::end(VxMissingReason why, VxClock::time_point now) {
    // Once answered, the fetch only waits out its pause, and what came stays, also when the
    // answer came while the request was still being made.
    if (action_.kind == VxAction::Pause || action_.kind == VxAction::Done)
        return;
    if (answered_) {
        pauseThenDone(now);
        return;
    }
    fileName_.clear();
    why_ = why;
    answered_ = true;
    pauseThenDone(now);
}

void FetchStep::pauseThenDone(VxClock::time_point now) {
    action_ = {VxAction::Pause, now + t_.afterFile};
}

} // namespace vd::vximport
