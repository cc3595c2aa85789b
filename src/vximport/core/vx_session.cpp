/*
 * Runs a whole exchange with a VX8.x from a single waiting thread: open the link, pair, count the
 * recordings, then list, fetch or delete them, and release the device at the end. The link's
 * events enter a queue through post, and the session's methods take them out while they wait.
 * Requests are described by step objects, and run carries each one through its calls, waits and
 * pauses. connect must come first, since it supplies the device id, the folder and the count the
 * other methods use. Loss of the link and the first failure are remembered across calls, so later
 * methods see them.
 */
#include "vximport/core/vx_session.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/file_io.h"
#include "vximport/core/answer_step.h"
#include "vximport/core/count_step.h"
#include "vximport/core/import_texts.h"

namespace vd::vximport {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a wait looks at Ctrl-C and the file percentage.
constexpr milliseconds kSlice{50};

// Writes a result code for the log without leading zeros, so 16 becomes "0x10". The longest text,
// "0xff" with its terminator, takes 5 of the 8 bytes.
std::string hex(std::uint8_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%x", code);
    return text;
}

bool is(const VxLinkEvent& e, std::uint8_t kind) { return e.kind == kind; }

} // namespace

// Copies what the event needs out of the shared buffer, so the event can wait in the queue while
// the buffer is filled again. Fields that do not belong to this kind keep their defaults.
VxLinkEvent linkEvent(std::uint32_t deviceId, std::uint8_t kind, const std::uint8_t* shared,
                      std::size_t size, const antlink::FileHeader& header) {
    VxLinkEvent e;
    e.deviceId = deviceId;
    e.kind = kind;
    // The count is sent low byte first: bytes 0x2c 0x01 give 0x012c, or 300. With fewer than two
    // bytes the count keeps its default.
    if (kind == antlink::kEventRecordCount && size >= 2)
        e.count = std::uint16_t(shared[0] | shared[1] << 8);
    if (kind == antlink::kEventFileHeader)
        e.header = header;
    if (kind == antlink::kEventFileDone) {
        const auto* name = reinterpret_cast<const char*>(shared);
        // strnlen stops at size, so a name that fills the buffer without a terminator is not read
        // past its end.
        e.fileName.assign(name, strnlen(name, size));
    }
    return e;
}

const char* missingReasonText(VxMissingReason r) {
    switch (r) {
    case VxMissingReason::NotAsked:
        return "not asked for";
    case VxMissingReason::Refused:
        return "refused by the device";
    case VxMissingReason::RequestNotTaken:
        return "request not taken by the ANT link";
    case VxMissingReason::Incomplete:
        return "not received whole";
    case VxMissingReason::NoAnswer:
        return "no answer from the device";
    case VxMissingReason::LinkLost:
        return "link lost";
    case VxMissingReason::Cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // when a new reason has no text.
    return "";
}

VxSession::VxSession(VxLink& link, const std::atomic<bool>& cancel, VxTimings timings)
    : link_(link), cancel_(cancel), t_(timings) {}

// Releases the device and closes the link even when the caller gave up halfway; after an explicit
// finish it does nothing.
VxSession::~VxSession() { finish(); }

// Only queues the event and wakes a waiter. The session's state is changed later by handleState,
// on the thread that waits, which is why only the queue needs the mutex.
void VxSession::post(VxLinkEvent e) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }
    arrived_.notify_all();
}

// Keeps the session's own view of the link, whichever wait happens to take the event. lost_ is set
// here and not taken back, even by a later kEventLinked, so one loss ends all further waiting.
// Clearing linked_ tells finish that there is no device left to release.
void VxSession::handleState(const VxLinkEvent& e) {
    switch (e.kind) {
    case antlink::kEventLinked:
        linked_ = everLinked_ = true;
        deviceId_ = e.deviceId;
        log_.push_back("Paired (" + std::to_string(e.deviceId) + ")");
        break;
    case antlink::kEventLostUnlinked:
        lost_ = true;
        log_.emplace_back("Unpaired");
        break;
    case antlink::kEventLostLinked:
        lost_ = true;
        linked_ = false;
        log_.emplace_back("link lost");
        break;
    case antlink::kEventReleased:
        lost_ = true;
        linked_ = false;
        break;
    case antlink::kEventDeviceError:
        log_.emplace_back("FError");
        break;
    default:
        break;
    }
}

// Handles events until done accepts one (true), or until a loss, a cancel or the time limit
// (false). It sleeps at most kSlice at a time, so that a cancel, which wakes nobody, is still
// noticed. Events already taken are handled before those checks, so an accepted event wins over a
// deadline that has just passed.
bool VxSession::waitFor(const std::function<bool(const VxLinkEvent&)>& done, milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        std::deque<VxLinkEvent> got;
        {
            std::unique_lock lock(mutex_);
            arrived_.wait_until(lock, std::min(until, Clock::now() + kSlice),
                                [this] { return !events_.empty(); });
            // Takes the whole queue at once, so the lock is not held while done and handleState
            // run and post is not kept waiting.
            got.swap(events_);
        }
        while (!got.empty()) {
            const VxLinkEvent e = std::move(got.front());
            got.pop_front();
            handleState(e);
            if (done(e)) {
                // What came behind it is handled by the next wait.
                std::lock_guard lock(mutex_);
                // Put back at the front, because post may have added newer events meanwhile. From
                // A, Linked, B with Linked accepted, B comes next and A is used up.
                events_.insert(events_.begin(), got.begin(), got.end());
                return true;
            }
        }
        if (lost_ || cancel_.load())
            return false;
        if (Clock::now() >= until)
            return false;
    }
}

// Names the cause after a wait failed. Loss is tested before cancel, so it is the one reported
// when both hold.
VxFailure VxSession::waitEnded() const {
    if (lost_)
        return VxFailure::LinkLost;
    if (cancel_.load())
        return VxFailure::Cancelled;
    return VxFailure::NoAnswer;
}

// Repeats until the step is done: make the call it asks for, wait or pause for one slice, hand it
// the events, then tell it the time. The step decides about results and deadlines; this loop only
// supplies them. call runs each time the step asks for it, so it must bear being repeated.
void VxSession::run(VxStep& step, const std::function<std::uint8_t()>& call,
                    const std::function<void()>& whileWaiting) {
    for (;;) {
        // A Ctrl-C that came before the request keeps it from going out (a deletion above all).
        if (cancel_.load())
            step.cancel(Clock::now());
        if (step.action().kind == VxAction::Call) {
            // Taken before the call, so the step learns when the request was made and not when a
            // slow call returned.
            const auto asked = Clock::now();
            step.onCallResult(call(), asked);
        }
        if (step.done())
            return;
        const bool waiting = step.action().kind == VxAction::Wait;
        std::deque<VxLinkEvent> got;
        if (waiting) {
            std::unique_lock lock(mutex_);
            arrived_.wait_until(lock, std::min(step.action().until, Clock::now() + kSlice),
                                [this] { return !events_.empty(); });
            got.swap(events_);
        } else {
            // A pause leaves the events to the next step.
            std::this_thread::sleep_until(std::min(step.action().until, Clock::now() + kSlice));
        }
        // Stops as soon as the step no longer waits; the events left over go back to the front of
        // the queue for whoever waits next.
        while (!got.empty() && step.action().kind == VxAction::Wait) {
            handleState(got.front());
            step.onEvent(got.front(), Clock::now());
            got.pop_front();
        }
        if (!got.empty()) {
            std::lock_guard lock(mutex_);
            events_.insert(events_.begin(), got.begin(), got.end());
        }
        // A loss told before this step began.
        if (lost_ && step.action().kind == VxAction::Wait) {
            // An earlier step may have used up the real event, and without this one the step would
            // wait for a device that is gone. It bypasses handleState, so the loss is not logged
            // again.
            VxLinkEvent gone;
            gone.kind = antlink::kEventLostLinked;
            step.onEvent(gone, Clock::now());
        }
        if (cancel_.load())
            step.cancel(Clock::now());
        step.onTick(Clock::now());
        if (step.action().kind == VxAction::Wait && whileWaiting)
            whileWaiting();
    }
}

// Keeps the first failure and its code; later ones are mostly consequences of it. It always
// returns false, so a caller can write return fail(...).
bool VxSession::fail(VxFailure f, std::uint8_t code) {
    if (failure_ == VxFailure::None) {
        failure_ = f;
        code_ = code;
    }
    return false;
}

// Gives folder, device id and name, as in "raw/" + "4711" + "/" + "a.bin". No separator is added
// after folder_, so it has to end in one. A rejected name gives an empty path, which fetch reports
// as Incomplete.
std::string VxSession::recordingPath(const std::string& name) const {
    // The name comes from the link: only a plain file name may name a file in the folder.
    if (!isPlainFileName(name) || name.size() > 256)
        return {};
    return folder_ + std::to_string(deviceId_) + "/" + name;
}

bool VxSession::connect() {
    const std::uint8_t opened = link_.open();
    if (opened != antlink::kDone)
        return fail(VxFailure::NoStick, opened);
    // From here on finish has a link to close, whichever of the following steps fails.
    open_ = true;
    log_.emplace_back("Connected with ANT");
    folder_ = link_.folder();
    if (folder_.empty())
        return fail(VxFailure::NoFolder);

    const std::uint8_t paired = link_.pairingRequest();
    if (paired != antlink::kDone) {
        log_.emplace_back("Pairing Error");
        return fail(VxFailure::PairingRefused, paired);
    }
    log_.push_back(hex(paired));
    // handleState stores deviceId_ during this wait, so requests to the device can start only
    // after it.
    if (!waitFor([](const VxLinkEvent& e) { return is(e, antlink::kEventLinked); }, t_.pairing)) {
        if (cancel_.load())
            return fail(VxFailure::Cancelled);
        return fail(VxFailure::NoDevice);
    }

    CountStep counting(t_, true);
    run(counting, [this] {
        const std::uint8_t r = link_.requestRecordNumber(deviceId_);
        log_.push_back(hex(r));
        return r;
    });
    switch (counting.end()) {
    case CountStep::End::Counted:
        count_ = counting.count();
        break;
    case CountStep::End::NoCount:
        return fail(VxFailure::NoCount);
    case CountStep::End::Cancelled:
        return fail(VxFailure::Cancelled);
    default:
        return fail(VxFailure::LinkLost);
    }
    log_.push_back(std::string(importText(txTourCount, kEnglish)) + " " + std::to_string(count_));
    return true;
}

bool VxSession::list() {
    listing_.clear();
    // One slot per recording; a slot stays empty when its header did not arrive. The max keeps a
    // negative count from turning into a huge size.
    headers_.assign(std::size_t(std::max(count_, 0)), std::nullopt);
    for (int i = 0; i < count_; ++i) {
        AnswerStep header(headerRule(t_));
        run(header, [&] { return link_.requestFileHeader(deviceId_, std::uint16_t(i)); });
        switch (header.end()) {
        case AnswerStep::End::Answered:
            // Requests count from 0 and the rows shown from 1, so index 0 becomes row 1.
            listing_.add(i + 1, header.answer().header);
            headers_[std::size_t(i)] = header.answer().header;
            break;
        case AnswerStep::End::NotTaken:
            // A request the link did not take gets no answer; the next header is asked for.
            log_.push_back("header " + std::to_string(i + 1) + ": " +
                           std::to_string(header.callResult()));
            // Noted without leaving the loop: the remaining headers are still listed, though list
            // returns false in the end.
            fail(VxFailure::RequestRefused, header.callResult());
            break;
        case AnswerStep::End::Refused:
            fail(VxFailure::DeviceError);
            break;
        default:
            return fail(waitEnded());
        }
    }
    const int usage = memoryUsage(listing_.total());
    log_.push_back(std::string(importText(txDeviceMemory, kEnglish)) + " " +
                   std::to_string(usage) + " %");
    if (memoryNearlyFull(usage))
        log_.emplace_back(importText(txMemoryFull, kEnglish));
    if (listing_.rows().empty())
        log_.emplace_back(importText(txNoData, kEnglish));
    // failure_ is not reset at the start, so a failure from an earlier call also gives false here.
    return failure_ == VxFailure::None;
}

// Returns the path of a whole recording, or an empty string with the reason in why. The log
// numbers recordings from 1: index 2 gives "3", or "3: 5" when the link answered 5 instead of
// kDone.
std::string VxSession::fetch(int index, VxMissingReason& why) {
    if (cancel_.load()) {
        why = VxMissingReason::Cancelled;
        return {};
    }
    FetchStep step(index, t_);
    run(
        step,
        [&] {
            const std::uint8_t r = link_.requestFile(deviceId_, std::uint16_t(index));
            log_.push_back(std::to_string(index + 1) +
                           (r == antlink::kDone ? "" : ": " + std::to_string(r)));
            lastResult_ = r;
            return r;
        },
        [&] {
            if (onFilePercent)
                onFilePercent(link_.filePercentage(deviceId_));
        });
    why = step.why();
    // NotAsked left in the step means that nothing went wrong; any other value is a real reason.
    if (why != VxMissingReason::NotAsked)
        return {};
    const std::string path = recordingPath(step.fileName());
    // The link's word that the file is done is not enough: the file on disk must pass the check as
    // well.
    if (path.empty() || !recordingComplete(path)) {
        why = VxMissingReason::Incomplete;
        return {};
    }
    return path;
}

// Fetches one recording without the retries of an ImportSequence and turns the reason into a
// session failure.
std::optional<std::string> VxSession::download(int index) {
    VxMissingReason why = VxMissingReason::NotAsked;
    const std::string path = fetch(index, why);
    if (!path.empty())
        return path;
    switch (why) {
    case VxMissingReason::RequestNotTaken:
        fail(VxFailure::RequestRefused, lastResult_);
        break;
    case VxMissingReason::LinkLost:
        fail(VxFailure::LinkLost);
        break;
    case VxMissingReason::Cancelled:
        fail(VxFailure::Cancelled);
        break;
    case VxMissingReason::NoAnswer:
        fail(VxFailure::NoAnswer);
        break;
    // Refused and Incomplete end up here.
    default:
        fail(VxFailure::DeviceError);
        break;
    }
    reasons_[index] = why;
    return std::nullopt;
}

const ImportResult& VxSession::importAll() { return import(ImportSequence(count_)); }

const ImportResult& VxSession::importSome(const std::vector<int>& wanted) {
    return import(ImportSequence(count_, wanted));
}

const ImportResult& VxSession::import(ImportSequence sequence) {
    int done = 0;
    if (count_ == 0)
        log_.emplace_back(importText(txNoTours, kEnglish));
    long long total = 0;
    // next returns the same recording again while retries remain, so k may repeat.
    for (int k = sequence.next(); k >= 0; k = sequence.next()) {
        if (lost_ || cancel_.load()) {
            sequence.stop(lost_ ? ImportEnd::LinkLost : ImportEnd::Cancelled);
            break;
        }
        VxMissingReason why = VxMissingReason::NotAsked;
        const std::string path = fetch(k, why);
        if (!path.empty()) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            // A size that cannot be read counts as 0 instead of throwing and ending the import.
            total += ec ? 0 : static_cast<long long>(size);
        }
        // fetched must stay on the left: it moves the sequence on, and with the operands swapped a
        // session without onRecording would ask for the same recording forever. Skipped recordings
        // count in done too, so it reaches planned() in a full run.
        if (sequence.fetched(path, why) && onRecording)
            onRecording(++done, sequence.planned());
    }
    import_ = sequence.result();
    reasons_ = sequence.reasons();
    if (import_.end == ImportEnd::Finished && memoryNearlyFull(memoryUsage(total)))
        log_.emplace_back(importText(txMemoryFull, kEnglish));
    if (import_.end == ImportEnd::LinkLost)
        fail(VxFailure::LinkLost);
    else if (import_.end == ImportEnd::Cancelled)
        fail(VxFailure::Cancelled);
    else if (sequence.stalled())
        fail(VxFailure::NoAnswer);
    return import_;
}

// Succeeds only when the device confirms the deletion; until then the count and the listing stay
// as they were.
bool VxSession::deleteMemory() {
    AnswerStep deletion(deletionRule(t_));
    run(deletion, [this] {
        const std::uint8_t r = link_.deleteAllFile(deviceId_);
        log_.push_back(hex(r));
        return r;
    });
    // Only a request the link took ends with the deletion event.
    if (deletion.end() == AnswerStep::End::NotTaken)
        return fail(VxFailure::RequestRefused, deletion.callResult());
    if (deletion.end() != AnswerStep::End::Answered)
        return fail(waitEnded());
    log_.emplace_back(importText(txFilesDeleted, kEnglish));
    count_ = 0;
    listing_.clear();
    return true;
}

void VxSession::finish() {
    if (!open_)
        return;
    // Cleared first, so a second call, such as the destructor's, returns at once.
    open_ = false;
    // Only an ending the link took is answered by the release; Ctrl-C does not cut it short.
    if (linked_) {
        AnswerStep release(releaseRule(t_));
        run(release, [this] { return link_.endComm(deviceId_); });
    }
    // Closed last, because the release above still needs the link to carry its request and answer.
    link_.close();
}

} // namespace vd::vximport
