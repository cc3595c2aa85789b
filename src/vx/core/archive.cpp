/*
 * Reads ZIP archives through libzip and builds new ones in memory. To read, a caller opens an
 * archive from a file or from bytes, takes the offered names from plainEntries and passes an index
 * found there to read. Opening a file is openBytes on a buffer that the archive then keeps,
 * because libzip reads from it as long as the archive is open. To write, writeArchive loads the
 * source files, archiveBytes packs them into one string, and the shared file writer stores that
 * string.
 */
#include "vx/core/archive.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <set>

namespace vd::vx {
namespace {

// Characters that cannot stand in a file name here or on the system the archives come from.

Status openStatus(int error) {
    // Codes not named here count as Damaged, so an unexpected libzip error is not mistaken for a
    // file of another kind.
    switch (error) {
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_MEMORY:
        return Status::IoError;
    case ZIP_ER_NOZIP:
        return Status::NotMine;
    default:
        return Status::Damaged;
    }
}

} // namespace

Status ZipArchive::open(const std::string& path, std::unique_ptr<ZipArchive>& out, FileStatus* io) {
    out.reset();
    std::vector<std::uint8_t> bytes;
    FileStatus read = readFile(path, kMaxArchiveBytes, bytes);
    // io reports only the reading of the file. When openBytes fails afterwards, io still says ok
    // and the returned status alone tells the reason.
    if (io) *io = read;
    if (!read.ok()) return Status::IoError;
    Status s = openBytes(bytes, out);
    // The buffer moves into the archive: its heap block, which libzip reads, stays where it is.
    if (s == Status::Ok) out->owned_ = std::move(bytes);
    return s;
}

Status ZipArchive::openBytes(std::span<const std::uint8_t> bytes, std::unique_ptr<ZipArchive>& out) {
    out.reset();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip neither copies nor frees them.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) return zip_error_fini(&error), Status::IoError;
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!z) {
        // libzip takes over the source only when the open succeeds, so a failed open has to free
        // it here.
        zip_source_free(src);
        Status s = openStatus(zip_error_code_zip(&error));
        zip_error_fini(&error);
        return s;
    }
    zip_error_fini(&error);
    out.reset(new ZipArchive(z, {}));
    return Status::Ok;
}

// Closes without writing anything back. The body runs before owned_ is destroyed, so the bytes
// still exist while libzip lets go of them.
ZipArchive::~ZipArchive() { zip_discard(zip_); }

std::vector<ArchiveEntry> ZipArchive::plainEntries() const {
    std::vector<ArchiveEntry> entries;
    std::set<std::string> seen;
    zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // The stored bytes must be a plain name (the DOS code page draws its control bytes as
        // symbols, so only the stored form shows them), and so must the UTF-8 form offered.
        const char* raw = zip_get_name(zip_, index, ZIP_FL_ENC_RAW);
        if (!raw || !isPlainFileName(raw)) continue;
        const char* name = zip_get_name(zip_, index, ZIP_FL_ENC_GUESS);
        // insert comes last, so only a name that passed both tests is remembered; a later entry
        // with the same name fails the insert and is skipped.
        if (!name || !isPlainFileName(name) || !seen.insert(name).second) continue;
        entries.push_back({index, name});
    }
    return entries;
}

std::size_t ZipArchive::entryCount() const {
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    // libzip reports failure as -1, which the cast alone would turn into a huge count.
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}

std::optional<std::vector<std::uint8_t>> ZipArchive::read(std::uint64_t index,
                                                          std::size_t maxBytes,
                                                          std::size_t* work) const {
    // An entry that says it is too large is not inflated at all; one that lies about its size
    // is stopped by the limit below.
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, index, 0, &st) != 0) return std::nullopt;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maxBytes) return std::nullopt;
    zip_file_t* f = zip_fopen_index(zip_, index, 0);
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
        // A negative count is a read error, which includes a checksum that does not match at the
        // end of the entry; what was inflated before it is dropped.
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        // Counted before the limit is tested, so the chunk that breaks the limit is included. With
        // maxBytes 20000 and two full chunks the sum is 32768: the read gives nothing, yet *work
        // has grown by 32768.
        if (work) *work += static_cast<std::size_t>(n);
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    zip_fclose(f);
    if (!ok) return std::nullopt;
    return data;
}

Status archiveBytes(const std::vector<ArchiveFile>& files, std::string& out) {
    out.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return zip_error_fini(&error), Status::IoError;
    // The buffer outlives the archive: zip_close writes the archive into it.
    zip_source_keep(buffer);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    bool ok = z != nullptr;
    for (std::size_t i = 0; ok && i < files.size(); ++i) {
        const ArchiveFile& f = files[i];
        // The source points into f.bytes without a copy, and libzip reads it in zip_close, so
        // files must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z, f.bytes.data(), f.bytes.size(), 0);
        // A single name that is not plain fails the whole archive. A repeated name replaces the
        // earlier entry.
        ok = isPlainFileName(f.name) && src &&
             zip_file_add(z, f.name.c_str(), src, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) >= 0;
        // The archive owns the source only once zip_file_add has succeeded.
        if (!ok && src) zip_source_free(src);
    }
    // zip_close frees z only when it succeeds; after a failed add or a failed close z still exists
    // and is discarded.
    if (z && (!ok || zip_close(z) != 0)) {
        zip_discard(z);
        ok = false;
    }
    zip_int64_t size = -1;
    if (ok && zip_source_open(buffer) == 0) {
        // The offset at the end of the buffer is the archive's size; the position then returns to
        // the start for the read.
        if (zip_source_seek(buffer, 0, SEEK_END) == 0) size = zip_source_tell(buffer);
        if (size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0) {
            out.resize(static_cast<std::size_t>(size));
            ok = zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) == size;
        } else {
            ok = false;
        }
        zip_source_close(buffer);
    } else {
        ok = false;
    }
    zip_source_free(buffer);
    if (!ok) out.clear();
    return ok ? Status::Ok : Status::IoError;
}

Status writeArchive(const std::string& archivePath, const std::vector<std::string>& files,
                    FileStatus* io) {
    if (io) *io = FileStatus{FileFault::None, 0, archivePath};
    if (files.empty()) return Status::IoError;
    std::vector<ArchiveFile> entries;
    std::size_t total = 0;
    for (const std::string& file : files) {
        ArchiveFile entry{std::filesystem::path(file).filename().string(), {}};
        // The limit covers all files together: after 40 MiB have been read, the next file may hold
        // at most 24 MiB.
        FileStatus read = readFile(file, kMaxArchiveBytes - total, entry.bytes, ReadPart::Whole,
                                   Links::Refuse);
        if (!read.ok()) {
            if (io) *io = read;
            return Status::IoError;
        }
        total += entry.bytes.size();
        entries.push_back(std::move(entry));
    }
    std::string bytes;
    if (archiveBytes(entries, bytes) != Status::Ok) return Status::IoError;
    FileStatus written = writeFile(archivePath, bytes);
    if (io) *io = written;
    return written.ok() ? Status::Ok : Status::IoError;
}

} // namespace vd::vx
