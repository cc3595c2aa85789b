/*
 * Walks through the recordings to fetch, in order_, one at a time. Each attempt is reported to
 * fetched(), which returns false when the same recording is to be tried again and true when the
 * sequence has moved on or is over. Every ending passes through end(), which gives each recording
 * still missing a reason.
 */
#include "vximport/core/import_sequence.h"

namespace vd::vximport {

ImportSequence::ImportSequence(int count) {
    result_.count = count;
    for (int k = 0; k < count; ++k)
        order_.push_back(k);
    if (count <= 0)
        end(ImportEnd::Empty);
}

ImportSequence::ImportSequence(int count, const std::vector<int>& wanted) {
    result_.count = count;
    // All start as known and each wanted one is taken out, so duplicates and indexes out of range
    // drop away: count 4 with wanted {1, 1, 9} fetches only 1.
    for (int k = 0; k < count; ++k)
        result_.known.insert(k);
    for (int k : wanted)
        if (result_.known.erase(k))
            order_.push_back(k);
    if (count <= 0)
        end(ImportEnd::Empty);
    else if (order_.empty())
        end(ImportEnd::NothingNew);
}

bool ImportSequence::fetched(const std::string& path, VxMissingReason why) {
    if (over_)
        return true;
    ++attempts_;
    if (!path.empty()) {
        result_.arrived[order_[pos_]] = path;
        moveOn();
        return true;
    }
    lastWhy_ = why;
    switch (why) {
    case VxMissingReason::LinkLost:
        stop(ImportEnd::LinkLost);
        return true;
    case VxMissingReason::Cancelled:
        stop(ImportEnd::Cancelled);
        return true;
    case VxMissingReason::NoAnswer:
        reasons_[order_[pos_]] = why;
        stalled_ = true;
        end(ImportEnd::Finished);
        return true;
    default:
        break;
    }
    // attempts_ already counts this one, so a recording gets up to 1 + kRetries attempts.
    if (attempts_ <= kRetries)
        return false;
    reasons_[order_[pos_]] = why;
    moveOn();
    return true;
}

void ImportSequence::stop(ImportEnd how) {
    if (over_)
        return;
    // The recording under way keeps the reason its last attempt gave.
    if (attempts_ > 0)
        reasons_.try_emplace(order_[pos_], lastWhy_);
    end(how);
}

void ImportSequence::moveOn() {
    ++pos_;
    attempts_ = 0;
    lastWhy_ = VxMissingReason::NotAsked;
    if (pos_ >= order_.size())
        end(ImportEnd::Finished);
}

void ImportSequence::end(ImportEnd how) {
    over_ = true;
    result_.end = how;
    const VxMissingReason rest = how == ImportEnd::LinkLost    ? VxMissingReason::LinkLost
                                 : how == ImportEnd::Cancelled ? VxMissingReason::Cancelled
                                                               : VxMissingReason::NotAsked;
    // try_emplace leaves reasons given earlier alone; n - 1 turns the number counted from 1 back
    // into an index.
    for (int n : result_.missing())
        reasons_.try_emplace(n - 1, rest);
}

} // namespace vd::vximport
