// A request that one event of the link answers: a file header, the deletion of the memory, the
// release after end_comm. A request the link did not take is not waited for; the answer is
// waited for until the rule's time is over.
#pragma once

#include <chrono>
#include <cstdint>

#include "vximport/core/vx_step.h"

namespace vd::vximport {

struct AnswerRule {
    std::uint8_t answer;             // the event that answers the request
    std::chrono::milliseconds limit; // how long it is waited for
    bool refusable;                  // a device error answers it as refused
    bool cancellable;                // "Abbruch" ends the wait
    // The request ends the link: its loss is the answer.
    bool lossAnswers;
};

// A file header, which the device may refuse.
AnswerRule headerRule(const VxTimings& t);
// The deletion of the device memory.
AnswerRule deletionRule(const VxTimings& t);
// end_comm, answered by the release (or any loss of the link); closing is not cut short.
AnswerRule releaseRule(const VxTimings& t);

class AnswerStep : public VxStep {
public:
    enum class End { Open, Answered, Refused, NotTaken, NoAnswer, LinkLost, Cancelled };

    explicit AnswerStep(AnswerRule rule) : rule_(rule) {}

    void onCallResult(std::uint8_t result, VxClock::time_point asked) override;
    void onEvent(const VxLinkEvent& e, VxClock::time_point now) override;
    void onTick(VxClock::time_point now) override;
    void cancel(VxClock::time_point now) override;

    End end() const { return end_; }
    // The call's result.
    std::uint8_t callResult() const { return callResult_; }
    // The answering event, once answered.
    const VxLinkEvent& answer() const { return answer_; }

private:
    void finish(End end);

    AnswerRule rule_;
    End end_ = End::Open;
    std::uint8_t callResult_ = 0;
    bool called_ = false;
    VxLinkEvent answer_;
};

} // namespace vd::vximport
