// The library's own progress window while a memory download runs.
#pragma once

#include "device/link/block_download.h"
#include "platform/library_exports.h"

namespace vd::platform {

// Runs the download from the event loop, showing a modal progress window with a cancel button
// (owned by this call, a child of owner when given, else centred on bounds when given). The
// window's thread never blocks: the line is read when bytes arrive and checked on a short timer.
// Returns whether the download ended with the whole memory; false when it failed or the user
// cancelled it.
bool runWithProgress(device::BlockDownload& download, const device::BlockHost& host, void* owner,
                     const HostRect* bounds, int lineFd);

} // namespace vd::platform
