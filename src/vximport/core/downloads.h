// The recordings an import downloads: whether a received recording is whole, which recordings
// arrived and which not, and packing what arrived into the raw-data archive.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>


namespace vd::vximport {

// A recording is whole when it holds its header block and exactly the N further 64-byte blocks
// its header announces (offset 13, u16le). A symbolic link is no recording.
bool recordingComplete(const std::string& path);

// How an import ended.
enum class ImportEnd {
    Open,      // still running, or closed before any recording was asked for
    Finished,  // every recording was asked for (some may still be missing)
    Empty,     // the device holds no recording
    NothingNew, // the archive holds every recording of the device already
    Cancelled, // the user stopped the download
    LinkLost,  // the link broke during the download
};

// What an import brought in, recording by recording.
struct ImportResult {
    ImportEnd end = ImportEnd::Open;
    int count = 0;                      // recordings the device holds
    std::map<int, std::string> arrived; // index on the device -> file, for each one received whole
    std::set<int> known; // index on the device of each recording left there: the archive holds it

    // The recordings asked for that did not arrive, numbered from 1 as the user counts them.
    std::vector<int> missing() const;
    // The files of the recordings that arrived, in the device's order.
    std::vector<std::string> files() const;
    // Whether an archive is written: the user did not cancel and at least one recording arrived.
    bool packable() const;
};

// "2, 5, 7": the numbers as a message lists them.
std::string numberList(const std::vector<int>& numbers);

// The message the import ends with, in the window's language; empty when there is nothing to
// say. archive is the path of the archive written (the one that holds every recording, when
// nothing was new), empty when none was written.
std::string importOutcomeText(const ImportResult& result, int language, const std::string& archive);

} // namespace vd::vximport
