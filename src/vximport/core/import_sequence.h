// The download of every recording on a VX8.x, one step at a time: which recording to ask for
// next, how often one that did not arrive whole is asked for again, when the import stops and
// what it brought in. The import window and velodat-cli drive it alike, each waiting for the
// link in its own way (the window's event loop, the session's condition variable).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vximport/core/downloads.h"

namespace vd::vximport {

// The ways a single recording failed to arrive.
enum class VxMissingReason {
    NotAsked,
    Refused,         // the device refused every request for it
    RequestNotTaken, // the link did not take the request
    Incomplete,      // what arrived was not whole
    NoAnswer,        // nothing came back
    LinkLost,
    Cancelled,
};

class ImportSequence {
public:
    // A recording is asked for this many more times when it did not arrive whole.
    static constexpr int kRetries = 3;

    // Asks for every one of count recordings.
    explicit ImportSequence(int count);
    // Asks only for the wanted recordings (from 0, ascending); the others are known: the
    // archive holds them. No recording wanted ends the import as NothingNew.
    ImportSequence(int count, const std::vector<int>& wanted);

    // The recording (from 0) to ask for now; -1 once the import is over.
    int next() const { return over_ ? -1 : order_[pos_]; }
    // The outcome of asking for recording next(): its file when it arrived whole, else empty
    // with why not. True when the sequence is done with that recording (no retry follows).
    // A recording that still fails after its retries is skipped: the others are worth keeping.
    // One that gets no answer at all ends the import: the device has stopped answering.
    bool fetched(const std::string& path, VxMissingReason why);
    // Ends the import early: end is LinkLost or Cancelled.
    void stop(ImportEnd end);

    // How many recordings the import asks for.
    int planned() const { return int(order_.size()); }
    // Which recordings arrived and how the import ended (Open while it runs).
    const ImportResult& result() const { return result_; }
    // Why each recording that did not arrive is missing.
    const std::map<int, VxMissingReason>& reasons() const { return reasons_; }
    // Whether the device stopped answering.
    bool stalled() const { return stalled_; }

private:
    void moveOn();
    void end(ImportEnd how);

    ImportResult result_;
    std::map<int, VxMissingReason> reasons_;
    std::vector<int> order_;
    std::size_t pos_ = 0;
    int attempts_ = 0;
    VxMissingReason lastWhy_ = VxMissingReason::NotAsked;
    bool over_ = false;
    bool stalled_ = false;
};

} // namespace vd::vximport
