// The fetch of one recording from a VX8.x: ask for the file; a request the link did not take is
// not waited for; wait for the file until the answer time is over, a refusal ending the wait
// early. A lost link or a cancel ends the wait at once. Whatever ended it, a short pause follows
// before the next request, so that the link has settled the file it was writing.
#pragma once

#include <cstdint>
#include <string>

#include "vximport/core/import_sequence.h"
#include "vximport/core/vx_step.h"

namespace vd::vximport {

class FetchStep : public VxStep {
public:
    FetchStep(int index, VxTimings timings = {});

    // The recording (from 0) that request_file asks for.
    int index() const { return index_; }

    void onCallResult(std::uint8_t result, VxClock::time_point now) override;
    void onEvent(const VxLinkEvent& e, VxClock::time_point now) override;
    void onTick(VxClock::time_point now) override;
    // Nothing more is waited for; a file that came before stays.
    void cancel(VxClock::time_point now) override;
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
    std::string fileName_;
    VxMissingReason why_ = VxMissingReason::NotAsked;
    std::uint8_t callResult_ = 0;
    bool answered_ = false;
};

} // namespace vd::vximport
