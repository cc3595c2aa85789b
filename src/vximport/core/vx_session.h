// One conversation with a VX8.x over the ANT link, without a window: open the link, pair, read
// the record count, then list the headers, download one recording or all of them, or delete the
// device memory, and end the link. The requests, their order, retries and waits are those of the
// service and import windows; what came of them is returned as data.
//
// The session runs on the caller's thread and waits for the link's events, which arrive on the
// link's own thread through post().
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "antlink/core/link_types.h"
#include "vximport/core/device_memory.h"
#include "vximport/core/downloads.h"
#include "vximport/core/fetch_step.h"
#include "vximport/core/header_listing.h"
#include "vximport/core/import_sequence.h"
#include "vximport/core/vx_step.h"

namespace vd::vximport {

// The event as the link's callback announces it, with its data copied out of the shared buffer
// (size bytes) and the header record at this moment.
VxLinkEvent linkEvent(std::uint32_t deviceId, std::uint8_t kind, const std::uint8_t* shared,
                      std::size_t size, const antlink::FileHeader& header);

// The link's exports as the session calls them. open() initialises the link, hands its events
// to the session through VxSession::post, and makes a fresh folder the link's profile folder.
class VxLink {
public:
    virtual ~VxLink() = default;
    // The link's result code (16 when open).
    virtual std::uint8_t open() = 0;
    // The profile folder the recordings arrive in, with a trailing slash.
    virtual std::string folder() = 0;
    virtual std::uint8_t pairingRequest() = 0;
    virtual std::uint8_t requestRecordNumber(std::uint32_t deviceId) = 0;
    virtual std::uint8_t requestFileHeader(std::uint32_t deviceId, std::uint16_t index) = 0;
    virtual std::uint8_t requestFile(std::uint32_t deviceId, std::uint16_t index) = 0;
    virtual std::uint8_t deleteAllFile(std::uint32_t deviceId) = 0;
    virtual std::uint8_t endComm(std::uint32_t deviceId) = 0;
    virtual std::uint16_t filePercentage(std::uint32_t deviceId) = 0;
    virtual void close() = 0;
};

// Why a session did not get as far as it was asked to.
enum class VxFailure {
    None,
    NoStick,        // the link did not open (code holds its result)
    NoFolder,       // no download folder could be made
    PairingRefused, // pairing_request was not taken (code)
    NoDevice,       // the search ended without a VX8.x
    NoCount,        // the device linked but never told its record count
    RequestRefused, // a request was not taken (code)
    NoAnswer,       // a request taken but never answered
    DeviceError,    // the device refused the request
    LinkLost,       // the link broke
    Cancelled,      // Ctrl-C, as "Abbruch"
};

const char* missingReasonText(VxMissingReason r);

class VxSession {
public:
    VxSession(VxLink& link, const std::atomic<bool>& cancel, VxTimings timings = {});
    ~VxSession();
    VxSession(const VxSession&) = delete;
    VxSession& operator=(const VxSession&) = delete;

    // Called by the link (any thread) for each event.
    void post(VxLinkEvent e);

    // Opens the link, pairs and reads the record count. False with failure() set otherwise.
    bool connect();
    // The header rows of every recording, as the service window lists them.
    bool list();
    // Recording index (from 0) fetched once, as the service window's double click does; its
    // file on success.
    std::optional<std::string> download(int index);
    // Every recording fetched with the import window's retries.
    const ImportResult& importAll();
    // The wanted recordings (from 0, ascending) fetched the same way; the others are known.
    const ImportResult& importSome(const std::vector<int>& wanted);
    // Deletes the device memory; true once the device confirmed it.
    bool deleteMemory();
    // Ends the link (end_comm, waiting for the release) and closes it. Also run by the
    // destructor.
    void finish();

    VxFailure failure() const { return failure_; }
    std::uint8_t code() const { return code_; }
    bool reached() const { return linked_ || everLinked_; }
    std::uint32_t deviceId() const { return deviceId_; }
    int count() const { return count_; }
    const std::vector<HeaderRow>& rows() const { return listing_.rows(); }
    // After list(): the header of each recording (from 0), none where no header came.
    const std::vector<std::optional<antlink::FileHeader>>& headers() const { return headers_; }
    const ImportResult& imported() const { return import_; }
    const std::map<int, VxMissingReason>& missingReasons() const { return reasons_; }
    // What the window would have shown, line by line.
    const std::vector<std::string>& log() const { return log_; }

    // Called while a file arrives with the link's percentage, and after each recording of an
    // import with (recordings done, recordings asked for).
    std::function<void(int percent)> onFilePercent;
    std::function<void(int done, int total)> onRecording;

private:
    // Waits for an event that done() accepts, handling the link's state events on the way;
    // false on timeout, cancel or a lost link.
    bool waitFor(const std::function<bool(const VxLinkEvent&)>& done,
                 std::chrono::milliseconds limit);
    // Makes the calls the step asks for and hands it the link's events and the clock until it
    // is done; whileWaiting runs at each look while the answer is on its way.
    void run(VxStep& step, const std::function<std::uint8_t()>& call,
             const std::function<void()>& whileWaiting = {});
    // Why the last wait or step ended without its answer.
    VxFailure waitEnded() const;
    void handleState(const VxLinkEvent& e);
    bool fail(VxFailure f, std::uint8_t code = 0);
    // Requests recording index once: its path when it arrived whole, with why not otherwise.
    std::string fetch(int index, VxMissingReason& why);
    std::string recordingPath(const std::string& name) const;
    const ImportResult& import(ImportSequence sequence);

    VxLink& link_;
    const std::atomic<bool>& cancel_;
    VxTimings t_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<VxLinkEvent> events_;

    bool open_ = false;
    bool linked_ = false;
    bool everLinked_ = false;
    bool lost_ = false;
    std::string folder_;
    std::uint32_t deviceId_ = 0;
    int count_ = 0;
    VxFailure failure_ = VxFailure::None;
    std::uint8_t code_ = 0;
    std::uint8_t lastResult_ = 0; // of the last request_file
    HeaderListing listing_;
    std::vector<std::optional<antlink::FileHeader>> headers_;
    ImportResult import_;
    std::map<int, VxMissingReason> reasons_;
    std::vector<std::string> log_;
};

} // namespace vd::vximport
