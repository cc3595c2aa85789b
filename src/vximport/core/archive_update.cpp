/*
 * Merges freshly fetched recordings into the archive that already lies at path_. The constructor
 * reads the earlier archive into entries_ and keys_, two parallel lists, and settles earlier_.
 * holds() and toFetch() compare header keys against them to decide what a device still has to
 * send. write() then joins the remaining earlier entries with the fetched files, sets aside an
 * earlier file that could not be read whole, and only then writes path_.
 */
#include "vximport/core/archive_update.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "antlink/core/device_packets.h"

namespace vd::vximport {
namespace {

namespace fs = std::filesystem;

// The header the device lists for a recording, as it takes it from the file: bytes 0-6, then
// the block count (13-14), then 7-11.
constexpr std::size_t kKeyBytes = 15;

// "Connect-2026-12-18-101500.daz" beside path, or with "-2" and so on when that is taken.
std::vector<std::string> keptNames(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d-%02d-%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const fs::path p(path);
    const std::string base = (p.parent_path() / p.stem()).string() + stamp;
    const std::string ext = p.extension().string();
    std::vector<std::string> names{base + ext};
    for (int n = 2; n <= 99; ++n)
        names.push_back(base + "-" + std::to_string(n) + ext);
    return names;
}

// A name not in taken: the name itself, else "-2", "-3" ... before its extension.
std::string freeName(const std::string& name, const std::set<std::string>& taken) {
    if (!taken.contains(name))
        return name;
    const fs::path p(name);
    // With "ride.dat" and "ride-2.dat" taken the result is "ride-3.dat"; the loop ends because
    // taken is finite.
    for (int n = 2;; ++n) {
        const std::string candidate = p.stem().string() + "-" + std::to_string(n) +
                                      p.extension().string();
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace

RecordingKey recordingKey(const antlink::FileHeader& h) {
    return {h.year, h.month, h.day, h.hour, h.minute, h.second, h.blockCount};
}

std::optional<RecordingKey> recordingKey(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kKeyBytes)
        return std::nullopt;
    // Low byte first: 2 and 1 give 2 + 256 = 258 blocks, so the size must be 259 x 64 = 16576
    // bytes.
    const std::size_t blocks = bytes[13] | std::size_t{bytes[14]} << 8;
    if (bytes.size() != (blocks + 1) * 64)
        return std::nullopt;
    // The same decoding the link gives the device's header, so that both keys compare.
    const std::array<std::uint8_t, antlink::kRawHeaderSize> raw = {
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6],
        bytes[13], bytes[14], bytes[7], bytes[8], bytes[9], bytes[10], bytes[11]};
    return recordingKey(antlink::decodeRawHeader(raw));
}

ArchiveUpdate::ArchiveUpdate(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling symbolic link counts as an
    // earlier file. An error other than absence does not return here either but goes on to open().
    if (fs::symlink_status(path_, ec).type() == fs::file_type::not_found)
        return;
    std::unique_ptr<vx::ZipArchive> zip;
    FileStatus io;
    const Status opened = vx::ZipArchive::open(path_, zip, &io);
    // Set before the checks, so that every early return below leaves NotWhole with its reason;
    // only the last line turns it into Whole.
    earlier_ = Earlier::NotWhole;
    if (opened == Status::IoError) {
        reason_ = io.ok() ? "it cannot be read" : fileFaultText(io);
        return;
    }
    if (opened != Status::Ok) {
        reason_ = opened == Status::NotMine ? "it is no ZIP archive" : "it is a damaged archive";
        return;
    }
    const std::vector<vx::ArchiveEntry> plain = zip->plainEntries();
    if (plain.size() != zip->entryCount()) {
        reason_ = "it holds entries without a plain file name";
        return;
    }
    std::size_t total = 0;
    for (const vx::ArchiveEntry& e : plain) {
        auto bytes = zip->read(e.index, vx::kMaxArchiveBytes - total);
        if (!bytes) {
            reason_ = "its entry " + shownName(e.name) + " cannot be read";
            // Half an archive must not count as held: with both lists empty, toFetch() asks for
            // every recording and write() carries nothing over.
            entries_.clear();
            keys_.clear();
            return;
        }
        total += bytes->size();
        // The key is taken before the bytes are moved into entries_, and one push to each list
        // keeps index i the same in both. An entry that is no whole recording gets an empty key.
        keys_.push_back(recordingKey(*bytes));
        entries_.push_back({e.name, std::move(*bytes)});
    }
    earlier_ = Earlier::Whole;
}

int ArchiveUpdate::earlierRecordings() const {
    return int(std::count_if(keys_.begin(), keys_.end(), [](const auto& k) { return k.has_value(); }));
}

// An empty key equals no RecordingKey, so entries that are not whole recordings never match.
bool ArchiveUpdate::holds(const RecordingKey& k) const {
    return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

std::vector<int> ArchiveUpdate::toFetch(const std::vector<std::optional<RecordingKey>>& headers,
                                        bool all) const {
    std::vector<int> wanted;
    for (std::size_t i = 0; i < headers.size(); ++i)
        if (all || !headers[i] || !holds(*headers[i]))
            wanted.push_back(int(i));
    return wanted;
}

Status ArchiveUpdate::write(const std::vector<std::string>& fetched, Written& out,
                            FileStatus* io) {
    out = {};
    if (io)
        *io = FileStatus{FileFault::None, 0, path_};
    std::vector<vx::ArchiveFile> added;
    std::set<RecordingKey> addedKeys;
    std::size_t total = 0;
    for (const auto& e : entries_)
        total += e.bytes.size();
    for (const std::string& file : fetched) {
        vx::ArchiveFile entry{fs::path(file).filename().string(), {}};
        // The sizes are unsigned: without the test, a total above the limit would wrap to a huge
        // room.
        const std::size_t room = total >= vx::kMaxArchiveBytes ? 0 : vx::kMaxArchiveBytes - total;
        const FileStatus read =
            readFile(file, room, entry.bytes, ReadPart::Whole, Links::Refuse);
        if (!read.ok()) {
            if (io)
                *io = read;
            return Status::IoError;
        }
        total += entry.bytes.size();
        // A file that is not a whole recording has no key: it is added but displaces no earlier
        // entry.
        if (const auto key = recordingKey(entry.bytes))
            addedKeys.insert(*key);
        added.push_back(std::move(entry));
    }

    std::vector<vx::ArchiveFile> files;
    std::set<std::string> names;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (keys_[i] && addedKeys.contains(*keys_[i]))
            continue;
        files.push_back(entries_[i]);
        names.insert(entries_[i].name);
    }
    out.kept = int(files.size());
    // The earlier names are all in the set by now, so a clash renames the fetched file and not the
    // kept one; inserting each new name keeps the fetched ones distinct too.
    for (vx::ArchiveFile& entry : added) {
        entry.name = freeName(entry.name, names);
        names.insert(entry.name);
        files.push_back(std::move(entry));
    }
    out.added = int(added.size());

    // The archive is built in memory before the disk is touched, so a failure here leaves the
    // earlier file in place.
    std::string bytes;
    if (files.empty() || vx::archiveBytes(files, bytes) != Status::Ok)
        return Status::IoError;

    // An earlier file that was not carried over stays under a name of its own.
    bool moved = false;
    if (earlier_ == Earlier::NotWhole) {
        int lastErr = 0;
        for (const std::string& name : keptNames(path_)) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(name, ec)))
                continue;
            // With a link, path_ stays in place until the new archive is written. A name taken
            // between the test above and this call gives EEXIST, and the next one is tried.
            if (::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                out.keptCopy = name;
                break;
            }
            lastErr = errno;
            if (lastErr == EEXIST)
                continue;
            // No hard links here (or none to this file): the file itself moves aside.
            if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) ==
                0) {
                out.keptCopy = name;
                moved = true;
                break;
            }
            lastErr = errno;
            if (lastErr != EEXIST)
                break;
        }
        if (out.keptCopy.empty()) {
            if (io)
                *io = systemFailure(path_, lastErr);
            return Status::IoError;
        }
    }
    const FileStatus written = writeFile(path_, bytes);
    if (!written.ok()) {
        // The undo depends on how the file was kept: a renamed one goes back to path_ unless
        // something lies there by now, an extra link is just removed.
        if (moved)
            ::renameat2(AT_FDCWD, out.keptCopy.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
        else if (!out.keptCopy.empty())
            ::unlink(out.keptCopy.c_str());
        out.keptCopy.clear();
        if (io)
            *io = written;
        return Status::IoError;
    }
    return Status::Ok;
}

} // namespace vd::vximport
