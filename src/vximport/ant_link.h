// The import library's side of the ANT link: the module state every window shares, and the
// link's events brought from the link's own thread to the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "antlink/antbridge.h"

class QObject;

namespace vd::vximport {

// One event of the link, with the data it carried copied out of the shared buffer and the
// header record at the moment it arrived.
struct AntEvent {
    std::uint32_t deviceId = 0;
    std::uint8_t kind = 0;
    std::uint16_t count = 0;       // kind 3
    antlink::FileHeader header{};  // kind 4
    std::string fileName;          // kind 5: the recording's name, without a folder
};

namespace antmodule {

// Initialises the link once per process (DLL_init); 16 when it is (or already was) initialised,
// else the link's result code.
std::uint8_t init();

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
