// The fetch of one recording from a VX8.x as a step machine without a thread of its own, so that
// velodat-cli (blocking on its condition variable) and the windows (in their event loop) run the
// same sequence: ask for the file; a request the link did not take is not waited for; wait for
// the file until the answer time is over, a refusal ending the wait early. A lost link or a
// cancel ends the wait at once. Whatever ended it, a short pause follows before the next
// request, so that the link has settled the file it was writing.
//
// The driver makes the call it is told to, hands in the call's result, every event of the link
// and the clock, and reads the next action.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "vximport/core/import_sequence.h"

namespace vd::vximport {

struct VxLinkEvent;

// The waits of a conversation with a VX8.x. The windows' own values; tests shorten them.
struct VxTimings {
    std::chrono::milliseconds tick{1000};           // record count asked again at every tick
    std::chrono::milliseconds pairing{60000};       // the bounded search for a device
    std::chrono::milliseconds countWait{30000};     // a linked device that never tells its count
    std::chrono::milliseconds answer{120000};       // one header, one file or the deletion
    std::chrono::milliseconds afterFile{200};       // pause after each fetch of an import
    std::chrono::milliseconds release{30000};       // the release after end_comm
};

using VxClock = std::chrono::steady_clock;

struct VxAction {
    enum Kind {
        Call,  // make the link call, then onCallResult
        Wait,  // the file is on its way: events until `until` (the file percentage is worth showing)
        Pause, // nothing to do until `until`
        Done,  // the fetch is over
    };
    Kind kind = Call;
    VxClock::time_point until{};
};

class FetchStep {
public:
    FetchStep(int index, VxTimings timings = {});

    // The recording (from 0) that request_file asks for.
    int index() const { return index_; }
    const VxAction& action() const { return action_; }

    void onCallResult(std::uint8_t result, VxClock::time_point now);
    void onEvent(const VxLinkEvent& e, VxClock::time_point now);
    void onTick(VxClock::time_point now);
    // The user stopped, or the link broke: nothing more is waited for; a file that came before
    // stays.
    void cancel(VxClock::time_point now);
    void linkLost(VxClock::time_point now);

    // Once done: the name of the file the link reported (empty when none came), and why the
    // recording is missing when it did not come; a file that came may still not be whole, which
    // the driver judges from the file itself.
    const std::string& fileName() const { return fileName_; }
    VxMissingReason why() const { return why_; }
    // request_file's result.
    std::uint8_t callResult() const { return callResult_; }

private:
    void end(VxMissingReason why, VxClock::time_point now);
    void pauseThenDone(VxClock::time_point now);

    int index_;
    VxTimings t_;
    VxAction action_;
    std::string fileName_;
    VxMissingReason why_ = VxMissingReason::NotAsked;
    std::uint8_t callResult_ = 0;
    bool answered_ = false;
};

} // namespace vd::vximport
