// The import library's side of the ANT link: the module state every window shares, the thread
// that makes the link's calls, and the link's events brought to the window's thread.
//
// No window calls the link itself: a call may wait for the stick for seconds (a stick that does
// not answer), so every call runs on the module's link thread, one after another in the order
// posted, and its outcome comes back to the window like the link's events, queued.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "antlink/antbridge.h"
#include "vximport/core/link_session.h"

class QObject;

namespace vd::vximport {

// Kinds beside the link's own event kinds (2 to 11): outcomes of calls run on the link thread.
inline constexpr std::uint8_t kCallDone = 0x80;     // ticket, result
inline constexpr std::uint8_t kPairStarted = 0x81;  // pair
inline constexpr std::uint8_t kStickChecked = 0x82; // result 1: the stick is still there
inline constexpr std::uint8_t kPercentage = 0x83;   // percent

// One event of the link, with the data it carried copied out of the shared buffer and the
// header record at the moment it arrived, or the outcome of a call.
struct AntEvent {
    std::uint32_t deviceId = 0;
    std::uint8_t kind = 0;
    std::uint16_t count = 0;       // kind 3
    antlink::FileHeader header{};  // kind 4
    std::string fileName;          // kind 5: the recording's name, without a folder
    int ticket = 0;                // kCallDone
    std::uint8_t result = 0;       // kCallDone, kStickChecked
    PairStart pair{PairStart::Searching, 0}; // kPairStarted
    std::uint16_t percent = 0;     // kPercentage
};

namespace antmodule {

// Opens the link once per process (DLL_init) on the link thread and waits for it, running the
// caller's event loop meanwhile; 16 when it is (or already was) open, else the link's result.
std::uint8_t init();

// Runs job on the link thread after every job posted before it.
void post(std::function<void()> job);
// Hands an outcome to the receiver, queued, as the link's events go.
void deliver(const AntEvent& e);
// The link's open state and its rules for a failing stick; only for jobs on the link thread.
LinkSession& session();

// Events go to handler, called on receiver's thread, until the receiver is released or
// replaced. Events for nobody are dropped.
void setReceiver(QObject* receiver, std::function<void(const AntEvent&)> handler);
void releaseReceiver(QObject* receiver);

// The header record handed to request_file_header.
antlink::FileHeader* headerRecord();

// A fresh private folder for this window's downloads (with a trailing slash), made the link's
// profile folder; empty when it cannot be made. The library deletes its folders again: at once
// with removeDownloadFolder, or when it is unloaded.
std::string newDownloadFolder();
void removeDownloadFolder(const std::string& folder);

} // namespace antmodule
} // namespace vd::vximport
