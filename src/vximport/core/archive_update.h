// An import adds to the raw-data archive, never replaces it. The new "Connect.daz" holds the
// recordings of the earlier one that the import did not bring again, then those it brought, so
// the one file the user and the tour book know keeps every ride. The import fetches only the
// recordings the archive does not hold yet, unless the user asks for all of them.
//
// A recording is known by its header: start date and time (file bytes 0-6, swapped BCD) and
// block count (bytes 13-14, u16le), the values the device's header listing gives before a
// recording travels. Two recordings with the same key are the same ride.
//
// An earlier archive that cannot be carried over whole (it cannot be read, is no archive, or
// holds an entry that cannot be read or bears no plain file name) is never written over: it
// is kept beside the new one under a dated name ("Connect-2026-12-18-101500.daz"), by a hard
// link where the file system has them, else by renaming it, before the new archive takes its
// name; a failed write puts everything back.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "antlink/core/link_types.h"
#include "common/file_io.h"
#include "common/status.h"
#include "vx/core/archive.h"

namespace vd::vximport {

struct RecordingKey {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int blocks = 0;
    auto operator<=>(const RecordingKey&) const = default;
};

// The key of a recording the device's header listing described.
RecordingKey recordingKey(const antlink::FileHeader& h);
// The key of a recording's bytes; none unless they hold the header block and exactly the N
// further blocks it announces: a cut copy is no known ride, so the whole one travels again.
std::optional<RecordingKey> recordingKey(std::span<const std::uint8_t> bytes);

class ArchiveUpdate {
public:
    enum class Earlier {
        None,     // no file at the path
        Whole,    // an archive whose every entry was read
        NotWhole, // a file that cannot be carried over whole; reason() says why
    };

    // Reads the earlier archive at path, if there is one.
    explicit ArchiveUpdate(std::string path);

    const std::string& path() const { return path_; }
    Earlier earlier() const { return earlier_; }
    // Why the earlier file cannot be carried over whole, in English.
    const std::string& reason() const { return reason_; }
    // The recordings the earlier archive holds (entries that are whole recordings).
    int earlierRecordings() const;
    bool holds(const RecordingKey& k) const;

    // The recordings of a device (index from 0) to fetch, given the header listing's key for
    // each (none where no header came): with all every one, else those the archive does not
    // hold. A recording whose header did not come is fetched: it may be new.
    std::vector<int> toFetch(const std::vector<std::optional<RecordingKey>>& headers,
                             bool all) const;

    struct Written {
        int kept = 0;         // earlier entries carried over
        int added = 0;        // recordings the import brought
        std::string keptCopy; // where the earlier file is kept when it was not carried over
    };
    // Writes the archive: the earlier entries that no fetched recording replaces (same key), in
    // their order and under their names, then the fetched recordings under theirs ("-2", "-3"
    // before the extension where an earlier entry bears the name). IoError with io naming the
    // file when a recording cannot be read, the earlier file cannot be kept, or the archive
    // cannot be written; the earlier file is then left as it was.
    Status write(const std::vector<std::string>& fetched, Written& out, FileStatus* io = nullptr);

private:
    std::string path_;
    Earlier earlier_ = Earlier::None;
    std::string reason_;
    std::vector<vx::ArchiveFile> entries_;
    std::vector<std::optional<RecordingKey>> keys_; // one per entry
};

} // namespace vd::vximport
