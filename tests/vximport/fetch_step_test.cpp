// The fetch of one recording as a step machine, fed by hand: what ends the wait, the pause after
// it, and what an early or late event, a lost link or a cancel leave of the outcome.
#include <gtest/gtest.h>

#include <vector>

#include "antlink/core/link_types.h"
#include "vximport/core/fetch_step.h"
#include "vximport/core/vx_session.h"

namespace vd::vximport {
namespace {
using namespace std::chrono_literals;

// Drives FetchStep without a device or a real clock: each test passes in the call result, events
// and ticks together with a time counted from t0, then reads the action the step wants next. The
// path is Call, Wait, Pause, Done, and the wait is left out when the answer is there already or
// the request was not taken. The reason and the file name are read once the pause is over. Since
// time moves only through these arguments, both sides of a deadline can be tested to the
// millisecond.
const VxClock::time_point t0{};

VxLinkEvent event(std::uint8_t kind, std::string name = {}) {
    VxLinkEvent e;
    e.kind = kind;
    e.fileName = std::move(name);
    return e;
}

// The two spans differ clearly, so a deadline built from the wrong one shows up in the expected
// times.
VxTimings timings() {
    VxTimings t;
    t.answer = 1000ms;
    t.afterFile = 200ms;
    return t;
}

TEST(FetchStep, EachEndingOfTheWait) {
    struct Case {
        const char* name;
        std::uint8_t callResult;
        std::vector<VxLinkEvent> events; // at t0 + 10ms
        VxAction::Kind afterEvents;
        VxMissingReason why;
        const char* file;
    };
    // NotAsked is also the reason left when a file came, so the success rows are told apart by
    // their file name.
    const std::vector<Case> cases = {
        {"file arrives", antlink::kDone, {event(antlink::kEventFileDone, "a.dat")},
         VxAction::Pause, VxMissingReason::NotAsked, "a.dat"},
        {"device refuses", antlink::kDone, {event(antlink::kEventDeviceError)}, VxAction::Pause,
         VxMissingReason::Refused, ""},
        {"request not taken", 0x21, {}, VxAction::Pause, VxMissingReason::RequestNotTaken, ""},
        {"link lost", antlink::kDone, {event(antlink::kEventLostLinked)}, VxAction::Pause,
         VxMissingReason::LinkLost, ""},
        // Events that are not the answer leave the wait running.
        {"other events", antlink::kDone,
         {event(antlink::kEventRecordCount), event(antlink::kEventLinked)}, VxAction::Wait,
         VxMissingReason::NotAsked, ""},
        // What comes after the answer (a stale file, a refusal) changes nothing.
        {"late events", antlink::kDone,
         {event(antlink::kEventFileDone, "a.dat"), event(antlink::kEventFileDone, "b.dat"),
          event(antlink::kEventDeviceError)},
         VxAction::Pause, VxMissingReason::NotAsked, "a.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FetchStep step(4, timings());
        EXPECT_EQ(step.action().kind, VxAction::Call);
        EXPECT_EQ(step.index(), 4);
        // Only kDone starts the wait; the row with 0x21 goes straight to the pause, with no event
        // needed.
        step.onCallResult(c.callResult, t0);
        for (const VxLinkEvent& e : c.events)
            step.onEvent(e, t0 + 10ms);
        EXPECT_EQ(step.action().kind, c.afterEvents);
        if (c.afterEvents == VxAction::Pause) {
            const auto until = step.action().until;
            // The pause counts from whatever ended the wait: t0 + 200ms if the call result did, t0
            // + 210ms if an event did.
            EXPECT_EQ(until, (c.events.empty() ? t0 : t0 + 10ms) + 200ms);
            // The end of the pause is inclusive: one millisecond earlier the step still pauses, at
            // the exact time it is done.
            step.onTick(until - 1ms);
            EXPECT_EQ(step.action().kind, VxAction::Pause);
            step.onTick(until);
        }
        // A row that still waits has no outcome to compare yet.
        if (c.afterEvents != VxAction::Wait) {
            EXPECT_EQ(step.action().kind, VxAction::Done);
            EXPECT_EQ(step.why(), c.why);
            EXPECT_EQ(step.fileName(), c.file);
            EXPECT_EQ(step.callResult(), c.callResult);
        }
    }
}

TEST(FetchStep, AnAnswerBeforeTheCallReturnsIsKept) {
    FetchStep step(0, timings());
    // The event can overtake the return of the request. The step keeps the file but still reports
    // Call until the result is handed in.
    step.onEvent(event(antlink::kEventFileDone, "a.dat"), t0);
    EXPECT_EQ(step.action().kind, VxAction::Call);
    step.onCallResult(antlink::kDone, t0 + 5ms);
    ASSERT_EQ(step.action().kind, VxAction::Pause);
    // The pause starts when the call returns, not when the file came: 5ms + 200ms = 205ms.
    EXPECT_EQ(step.action().until, t0 + 205ms);
    step.onTick(t0 + 205ms);
    EXPECT_EQ(step.why(), VxMissingReason::NotAsked);
    EXPECT_EQ(step.fileName(), "a.dat");
}

TEST(FetchStep, SilenceEndsTheWaitAtTheAnswerTime) {
    FetchStep step(0, timings());
    step.onCallResult(antlink::kDone, t0);
    ASSERT_EQ(step.action().kind, VxAction::Wait);
    EXPECT_EQ(step.action().until, t0 + 1000ms);
    step.onTick(t0 + 999ms);
    EXPECT_EQ(step.action().kind, VxAction::Wait);
    step.onTick(t0 + 1000ms);
    EXPECT_EQ(step.action().kind, VxAction::Pause);
    // Silence is followed by the same pause as an answer, so the step is done at 1000ms + 200ms
    // and not at the deadline itself.
    step.onTick(t0 + 1200ms);
    EXPECT_EQ(step.action().kind, VxAction::Done);
    EXPECT_EQ(step.why(), VxMissingReason::NoAnswer);
}

TEST(FetchStep, CancelAndLostLinkKeepAFileThatAlreadyCame) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "lost" : "cancel");
        // Both ways of stopping run through the same three situations; they differ only in the
        // reason given when no file had come.
        const auto stop = [lost](FetchStep& step, VxClock::time_point now) {
            if (lost)
                step.linkLost(now);
            else
                step.cancel(now);
        };
        FetchStep waiting(0, timings());
        waiting.onCallResult(antlink::kDone, t0);
        // Stopping does not finish the step at once: the 200ms pause still runs, here from t0.
        stop(waiting, t0);
        EXPECT_EQ(waiting.action().kind, VxAction::Pause);
        waiting.onTick(t0 + 200ms);
        EXPECT_EQ(waiting.action().kind, VxAction::Done);
        EXPECT_EQ(waiting.why(), lost ? VxMissingReason::LinkLost : VxMissingReason::Cancelled);

        // In the pause after the file only the pause is left: the file stays.
        FetchStep pausing(0, timings());
        pausing.onCallResult(antlink::kDone, t0);
        pausing.onEvent(event(antlink::kEventFileDone, "a.dat"), t0);
        // The stop falls in the middle of the pause and does not restart it: the step is done at
        // t0 + 200ms, not at t0 + 300ms.
        stop(pausing, t0 + 100ms);
        pausing.onTick(t0 + 200ms);
        EXPECT_EQ(pausing.action().kind, VxAction::Done);
        EXPECT_EQ(pausing.why(), VxMissingReason::NotAsked);
        EXPECT_EQ(pausing.fileName(), "a.dat");

        // The file came, then the loss or the cancel, all before the request returned.
        FetchStep early(0, timings());
        early.onEvent(event(antlink::kEventFileDone, "a.dat"), t0);
        stop(early, t0 + 1ms);
        early.onCallResult(antlink::kDone, t0 + 2ms);
        // This tick lies beyond the pause whether it is counted from the file, the stop or the
        // return (t0 + 202ms at the latest), so the check is about the outcome and not the exact
        // end.
        early.onTick(t0 + 300ms);
        EXPECT_EQ(early.action().kind, VxAction::Done);
        EXPECT_EQ(early.why(), VxMissingReason::NotAsked);
        EXPECT_EQ(early.fileName(), "a.dat");
    }
}

} // namespace
} // namespace vd::vximport
