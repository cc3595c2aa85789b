// The recordings a window downloads: the library's own download folder, whether a received
// recording is whole, and packing a download into the raw-data archive.
#pragma once

#include <string>
#include <vector>

#include "common/status.h"

namespace vd::vximport {

// A recording is whole when it holds its header block and exactly the N further 64-byte blocks
// its header announces (offset 13, u16le).
bool recordingComplete(const std::string& path);

// The "*.dat" files directly in folder (regular files only), in name order.
std::vector<std::string> recordingsIn(const std::string& folder);

// Packs every recording of sourceFolder into the archive at archivePath. The archive is written
// under a temporary name in its own folder and replaces an existing archive only when complete,
// so a failure leaves the previous archive as it was. IoError when there is nothing to pack or
// the archive cannot be written.
Status packRecordings(const std::string& sourceFolder, const std::string& archivePath);

} // namespace vd::vximport
