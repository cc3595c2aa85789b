/*
 * Carries one link call to its end, fed from outside with the call's result, the link's events and
 * clock ticks. action_ tells the driver what comes next (Call, Wait, Done), and end_ keeps the
 * outcome. The answering event may come before or after the call's result.
 */
#include "vximport/core/answer_step.h"

namespace vd::vximport {

AnswerRule headerRule(const VxTimings& t) {
    return {antlink::kEventFileHeader, t.answer, true, true, false};
}

AnswerRule deletionRule(const VxTimings& t) {
    return {antlink::kEventDeleted, t.answer, false, true, false};
}

AnswerRule releaseRule(const VxTimings& t) {
    return {antlink::kEventReleased, t.release, false, false, true};
}

void AnswerStep::onCallResult(std::uint8_t result, VxClock::time_point asked) {
    // A result that comes after a cancel changes nothing.
    if (action_.kind != VxAction::Call)
        return;
    called_ = true;
    callResult_ = result;
    // A refused call ends as NotTaken even if an event came first. The limit counts from asking:
    // of 5 s, a call taking 2 s leaves 3 s.
    if (result != antlink::kDone)
        finish(End::NotTaken);
    else if (end_ == End::Open)
        action_ = {VxAction::Wait, asked + rule_.limit};
    else
        // Answered before the call returned.
        action_ = {VxAction::Done, asked};
}

void AnswerStep::onEvent(const VxLinkEvent& e, VxClock::time_point) {
    if (end_ != End::Open)
        return;
    End got = End::Open;
    // Tested before LinkLost, so that with lossAnswers a loss counts as the answer.
    if (e.kind == rule_.answer || (rule_.lossAnswers && isLoss(e)))
        got = End::Answered;
    else if (isLoss(e))
        got = End::LinkLost;
    else if (rule_.refusable && e.kind == antlink::kEventDeviceError)
        got = End::Refused;
    if (got == End::Open)
        return;
    if (got == End::Answered)
        answer_ = e;
    // An answer before the call returned is kept until the call's result comes.
    if (called_)
        finish(got);
    else
        end_ = got;
}

void AnswerStep::onTick(VxClock::time_point now) {
    if (action_.kind == VxAction::Wait && now >= action_.until)
        finish(End::NoAnswer);
}

void AnswerStep::cancel(VxClock::time_point) {
    if (rule_.cancellable && action_.kind != VxAction::Done)
        finish(End::Cancelled);
}

void AnswerStep::finish(End end) {
    end_ = end;
    action_ = {VxAction::Done, {}};
}

} // namespace vd::vximport
