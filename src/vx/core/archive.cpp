#include "vx/core/archive.h"

#include <zip.h>

#include <filesystem>
#include <set>

namespace vd::vx {
namespace {

// Characters that cannot stand in a file name here or on the system the archives come from.

Status openStatus(int error) {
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
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) return zip_error_fini(&error), Status::IoError;
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!z) {
        zip_source_free(src);
        Status s = openStatus(zip_error_code_zip(&error));
        zip_error_fini(&error);
        return s;
    }
    zip_error_fini(&error);
    out.reset(new ZipArchive(z, {}));
    return Status::Ok;
}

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
        if (!name || !isPlainFileName(name) || !seen.insert(name).second) continue;
        entries.push_back({index, name});
    }
    return entries;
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
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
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

Status writeArchive(const std::string& archivePath, const std::vector<std::string>& files) {
    if (files.empty()) return Status::IoError;
    int error = 0;
    // libzip writes to a temporary file beside the target and renames it on zip_close.
    zip_t* z = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return Status::IoError;
    for (const std::string& file : files) {
        std::string name = std::filesystem::path(file).filename().string();
        zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
        if (!isPlainFileName(name) || !src ||
            zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return Status::IoError;
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return Status::IoError;
    }
    return Status::Ok;
}

} // namespace vd::vx
