// The conversation with a VX8.x as steps without a thread of their own: ask, then wait for the
// answer, a lost link, a cancel or the clock. velodat-cli drives them blocking on its condition
// variable and the windows in their event loop, so both run the same sequence and waits.
//
// The driver makes the call a step asks for, hands in the call's result, every event of the link
// and the clock, and reads the next action until the step is done.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "antlink/core/link_types.h"

namespace vd::vximport {

// One event of the link with the data it carried, copied out of the shared buffer when it
// arrived.
struct VxLinkEvent {
    std::uint32_t deviceId = 0;
    std::uint8_t kind = 0;
    std::uint16_t count = 0;       // record count
    antlink::FileHeader header{};  // file header
    std::string fileName;          // file done: the recording's name, without a folder
};

// The waits of a conversation with a VX8.x. The windows' own values; tests shorten them.
struct VxTimings {
    std::chrono::milliseconds tick{1000};           // record count asked again at every tick
    std::chrono::milliseconds pairing{60000};       // the bounded search for a device
    std::chrono::milliseconds countWait{30000};     // without a window: a linked device that
                                                    // never tells its count (a window waits
                                                    // for its user's "Abbruch")
    std::chrono::milliseconds answer{120000};       // one header, one file or the deletion
    std::chrono::milliseconds afterFile{200};       // pause after each fetch of an import
    std::chrono::milliseconds release{30000};       // the release after end_comm
};

using VxClock = std::chrono::steady_clock;

struct VxAction {
    enum Kind {
        Call,  // make the link call, then onCallResult
        Wait,  // the answer is on its way: events until `until`
        Pause, // nothing to do until `until`
        Done,  // the step is over
    };
    Kind kind = Call;
    VxClock::time_point until{};
};

class VxStep {
public:
    virtual ~VxStep() = default;

    const VxAction& action() const { return action_; }
    bool done() const { return action_.kind == VxAction::Done; }

    // The result of the call the step asked for; `asked` is when the call was made.
    virtual void onCallResult(std::uint8_t result, VxClock::time_point asked) = 0;
    virtual void onEvent(const VxLinkEvent& e, VxClock::time_point now) = 0;
    virtual void onTick(VxClock::time_point now) = 0;
    // The user stopped ("Abbruch", Ctrl-C).
    virtual void cancel(VxClock::time_point now) = 0;

protected:
    VxAction action_;
};

// Whether the event says that the link with the device has ended.
inline bool isLoss(const VxLinkEvent& e) {
    return e.kind == antlink::kEventLostUnlinked || e.kind == antlink::kEventLostLinked ||
           e.kind == antlink::kEventReleased;
}

} // namespace vd::vximport
