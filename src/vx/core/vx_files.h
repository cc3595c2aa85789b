// The VX conversions on files, as the import library exports them and the CLI runs them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/status.h"
#include "vx/core/archive.h"
#include "vx/core/recording.h"

namespace vd::vx {

// The recording's path with its extension replaced by ".txt" (added when it has none).
std::string textPathFor(const std::string& recordingPath);

// Converts a recording file into a VX text file at textPath, replacing it only when the new
// file is complete. Refuses to write over the recording itself. IoError when either file fails;
// io (when given) names the file that failed and why. Damaged when the recording cannot be
// read or is cut short (cut, when given, then says by how much).
Status convertRecordingFile(const std::string& recordingPath, const std::string& textPath,
                            FileStatus* io = nullptr, Truncation* cut = nullptr);

// Bounds on the work one archive's tour list may cost: a crafted archive of many entries that
// each inflate to the recording limit would otherwise keep the list busy for minutes.
inline constexpr std::size_t kMaxListEntries = 4096;
inline constexpr std::size_t kMaxListInflatedBytes = 128u << 20;

// What the tour list left out.
struct ListReport {
    int skipped = 0;        // recording entries ("*.dat") that gave no line
    bool limitHit = false;  // entries were left unread because a bound above was reached
};

// The recording entries ("*.dat", any case) of an archive, in file-name order.
std::vector<ArchiveEntry> recordingEntries(const ZipArchive& archive);
// Reads the recording entries in that order within the bounds above and hands each to fn, with
// its recording or nothing when it cannot be read or a bound was reached. True when a bound left
// entries unread.
using RecordingFn = std::function<void(const ArchiveEntry&, const VxRecording*)>;
bool forEachRecording(const ZipArchive& archive, const RecordingFn& fn);

// The tour list of an archive: one line per readable recording entry ("*.dat", any case), in
// file-name order. A recording whose header cannot be read gives no line.
std::string tourList(const ZipArchive& archive, ListReport* report = nullptr);
// NotMine, Damaged or IoError when the archive cannot be opened (io says why for IoError).
Status tourListOfFile(const std::string& archivePath, std::string& out,
                      ListReport* report = nullptr, FileStatus* io = nullptr);

// Makes a fresh folder below the system's temporary folder that only this user can reach, for
// files the import library writes and deletes again.
Status makePrivateTempFolder(std::string& folder);

// Converts the archive entry with this plain name (UTF-8, as the tour list gives it) into a VX
// text file inside a fresh private folder below the system's temporary folder, and returns the
// text file's path. The caller deletes that folder when done. Nothing is left behind on failure.
Status convertArchiveEntry(const std::string& archivePath, const std::string& entryName,
                           std::string& textPath, Truncation* cut = nullptr);

} // namespace vd::vx
