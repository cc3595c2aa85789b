// The header, deletion and release requests and the record count as steps, fed by hand: what
// answers each, what ends its wait without an answer, and which of them "Abbruch" cuts short.
#include <gtest/gtest.h>

#include <vector>

#include "vximport/core/answer_step.h"
#include "vximport/core/count_step.h"

namespace vd::vximport {
namespace {
using namespace std::chrono_literals;
using End = AnswerStep::End;

// Drives AnswerStep and CountStep by hand on made-up instants counted from t0, with no link,
// thread or sleeping. A test builds a step from a rule or the timings, reports what the call
// returned, feeds events, ticks or a cancel, and then reads how the step ended. Because time only
// moves through these arguments, a limit can be checked to the millisecond.
const VxClock::time_point t0{};

VxLinkEvent event(std::uint8_t kind) {
    VxLinkEvent e;
    e.kind = kind;
    return e;
}

// The limits differ on purpose: a release that waited for the answer limit would end at 2000 ms
// instead of 500 ms. A count wait of 1000 ms over ticks of 100 ms gives the ten requests expected
// of a bounded count.
VxTimings timings() {
    VxTimings t;
    t.tick = 100ms;
    t.countWait = 1000ms;
    t.answer = 2000ms;
    t.release = 500ms;
    return t;
}

TEST(AnswerStep, EachRuleEndsOnItsOwnAnswer) {
    const VxTimings t = timings();
    struct Case {
        const char* name;
        AnswerRule rule;
        std::uint8_t callResult;
        std::vector<std::uint8_t> events;
        bool cancelled; // "Abbruch" after the events
        End end;
    };
    // A call result other than kDone ends a step at once with NotTaken, with no event needed. A
    // lost link ends a header request as LinkLost but counts as the answer to a release, since the
    // link is then gone either way.
    const std::vector<Case> cases = {
        {"header", headerRule(t), antlink::kDone, {antlink::kEventFileHeader}, false,
         End::Answered},
        {"header refused", headerRule(t), antlink::kDone, {antlink::kEventDeviceError}, false,
         End::Refused},
        {"header, link lost", headerRule(t), antlink::kDone, {antlink::kEventLostUnlinked},
         false, End::LinkLost},
        {"header, other events wait on", headerRule(t), antlink::kDone,
         {antlink::kEventRecordCount, antlink::kEventDeleted}, false, End::Open},
        {"header cancelled", headerRule(t), antlink::kDone, {}, true, End::Cancelled},
        {"header not taken", headerRule(t), 0x21, {}, false, End::NotTaken},
        {"deletion", deletionRule(t), antlink::kDone, {antlink::kEventDeleted}, false,
         End::Answered},
        // The device has no refusal for a deletion: a stale one is not its answer.
        {"deletion ignores a refusal", deletionRule(t), antlink::kDone,
         {antlink::kEventDeviceError}, false, End::Open},
        {"deletion cancelled", deletionRule(t), antlink::kDone, {}, true, End::Cancelled},
        {"release", releaseRule(t), antlink::kDone, {antlink::kEventReleased}, false,
         End::Answered},
        {"release by a lost link", releaseRule(t), antlink::kDone, {antlink::kEventLostLinked},
         false, End::Answered},
        // Closing the window is what asked for the release: it waits on.
        {"release not cut short", releaseRule(t), antlink::kDone, {}, true, End::Open},
        {"release not taken", releaseRule(t), 0x1f, {}, false, End::NotTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerStep step(c.rule);
        EXPECT_EQ(step.action().kind, VxAction::Call);
        step.onCallResult(c.callResult, t0);
        for (const std::uint8_t kind : c.events)
            step.onEvent(event(kind), t0 + 10ms);
        // The cancel comes after the call was taken, so it meets a step that is already waiting.
        if (c.cancelled)
            step.cancel(t0 + 20ms);
        EXPECT_EQ(step.end(), c.end);
        EXPECT_EQ(step.done(), c.end != End::Open);
        EXPECT_EQ(step.callResult(), c.callResult);
    }
}

TEST(AnswerStep, AnAnswerBeforeTheCallReturnsIsKeptAndSilenceEndsAtTheLimit) {
    // An event may come in before the call that caused it has returned. The step keeps it but goes
    // on showing Call, and ends as Answered, with the event's data intact, once the call is
    // reported as taken.
    AnswerStep early(headerRule(timings()));
    VxLinkEvent header = event(antlink::kEventFileHeader);
    header.header.blockCount = 42;
    early.onEvent(header, t0);
    EXPECT_EQ(early.action().kind, VxAction::Call);
    early.onCallResult(antlink::kDone, t0 + 5ms);
    EXPECT_EQ(early.end(), End::Answered);
    EXPECT_EQ(early.answer().header.blockCount, 42);

    // The limit counts from the instant the call result is reported and is inclusive: a header is
    // still open at 1999 ms and ends at 2000 ms.
    for (const auto& [rule, limit] : {std::pair{headerRule(timings()), 2000ms},
                                      std::pair{releaseRule(timings()), 500ms}}) {
        AnswerStep silent(rule);
        silent.onCallResult(antlink::kDone, t0);
        ASSERT_EQ(silent.action().kind, VxAction::Wait);
        silent.onTick(t0 + limit - 1ms);
        EXPECT_EQ(silent.end(), End::Open);
        silent.onTick(t0 + limit);
        EXPECT_EQ(silent.end(), End::NoAnswer);
    }
}

TEST(CountStep, AsksAgainAtEveryTickUntilTheCountComes) {
    CountStep step(timings(), false);
    int asked = 0;
    // A device that answers the fifth request, whatever the link says of the first four.
    for (auto now = t0; !step.done(); now += 10ms) {
        // The tick comes before action() is read, because it is the tick that turns a waiting step
        // back into one that wants a call.
        step.onTick(now);
        if (step.action().kind == VxAction::Call) {
            // The first two requests are reported as not taken and the next ones as taken. Neither
            // ends the step: only the count event does.
            step.onCallResult(asked < 2 ? 0x21 : antlink::kDone, now);
            if (++asked == 5) {
                VxLinkEvent count = event(antlink::kEventRecordCount);
                count.count = 7;
                step.onEvent(count, now);
            }
        }
        // Stops the loop after ten made-up seconds if the step never ends.
        ASSERT_LT(now, t0 + 10s);
    }
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(step.end(), CountStep::End::Counted);
    EXPECT_EQ(step.count(), 7);
}

TEST(CountStep, OnlyTheBoundedWaitGivesUpAndLossOrCancelEndIt) {
    for (const bool bounded : {false, true}) {
        SCOPED_TRACE(bounded ? "bounded" : "unbounded");
        CountStep step(timings(), bounded);
        int asked = 0;
        // The unbounded step never finishes by itself here, so the loop leaves it at 3 s. The
        // bounded one asks at 0, 100 and so on up to 900 ms; the tick at 1000 ms must end it
        // instead of asking an eleventh time.
        for (auto now = t0; !step.done() && now < t0 + 3s; now += 10ms) {
            step.onTick(now);
            if (step.action().kind == VxAction::Call) {
                step.onCallResult(antlink::kDone, now);
                ++asked;
            }
        }
        EXPECT_EQ(step.done(), bounded);
        // One request per tick of 100 ms: ten within the bound of a second, thirty in 3 s.
        EXPECT_EQ(asked, bounded ? 10 : 30);
        if (bounded) {
            EXPECT_EQ(step.end(), CountStep::End::NoCount);
        }
    }
    CountStep lost(timings(), false);
    lost.onCallResult(antlink::kDone, t0);
    lost.onEvent(event(antlink::kEventLostLinked), t0 + 1ms);
    EXPECT_EQ(lost.end(), CountStep::End::LinkLost);
    // Cancelling works even before the first request has been made.
    CountStep cancelled(timings(), false);
    cancelled.cancel(t0);
    EXPECT_EQ(cancelled.end(), CountStep::End::Cancelled);
    EXPECT_TRUE(cancelled.done());
}

} // namespace
} // namespace vd::vximport
