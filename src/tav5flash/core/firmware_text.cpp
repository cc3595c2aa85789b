/*
 * Turns the bytes of a firmware file into text, inflating them when they are gzip. The path reader
 * loads a bounded part of the file and hands it to firmwareText, which picks between inflating and
 * a plain copy. Errors travel as a non-empty string, and an empty one means success, so each
 * failing branch has to set it.
 */
#include "tav5flash/core/firmware_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <zlib.h>

#include "common/file_io.h"

namespace vd::tav5flash {

namespace {

constexpr std::size_t kChunk = 16384;

const std::string kTooLarge = "larger than any firmware text";

// Inflates one gzip member; zlib checks the trailer's CRC-32 and length against what inflated.
FirmwareText inflateGzip(std::span<const std::uint8_t> bytes) {
    FirmwareText out;
    z_stream zs{};
    // 16 + window bits: a gzip header and trailer around the deflate data.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        out.error = "cannot start the gzip reader";
        return out;
    }
    zs.next_in = const_cast<Bytef*>(bytes.data());
    // avail_in is zlib's 32-bit uInt, so the size is clamped before the cast; firmwareText has
    // already limited its input far below that.
    zs.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    std::array<char, kChunk> chunk;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = chunk.size();
        const int rc = inflate(&zs, Z_NO_FLUSH);
        // avail_out is what inflate left unused, so the difference is what this round produced,
        // also in the round that ends the stream or fails.
        out.text.append(chunk.data(), chunk.size() - zs.avail_out);
        // Checked each round and before the end-of-stream test, so a small file that expands
        // hugely stops at most one chunk past the limit, and a complete but oversized stream is
        // refused too.
        if (out.text.size() > kMaxFirmwareText) {
            out.error = "gzip stream inflates " + kTooLarge;
            break;
        }
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_OK)
            continue;
        // Input that runs out first returns Z_OK; the next call can make no progress and returns
        // Z_BUF_ERROR, which is how a cut file shows up here.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            out.error = "gzip stream ends early: the file is cut";
        else if (rc == Z_DATA_ERROR)
            out.error = std::string("gzip stream is damaged: ") +
                        (zs.msg ? zs.msg : "invalid data");
        else
            out.error = "gzip stream cannot be read (zlib error " + std::to_string(rc) + ")";
        break;
    }
    inflateEnd(&zs);
    // Drops what was inflated before the error, so a caller cannot take a partial image for a
    // whole one.
    if (!out.ok())
        out.text.clear();
    return out;
}

} // namespace

bool hasGzipExtension(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    // Only the part after the last slash counts, so a dot in a folder name is not taken for an
    // extension. "a.gz/fw" has none, while "fw.tar.gz" yields ".GZ".
    const std::string_view base =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    if (dot == std::string_view::npos)
        return false;
    std::string ext(base.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return ext == ".GZ" || ext == ".TGZ" || ext == ".TIHEZ";
}

FirmwareText firmwareText(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxFirmwareText)
        return {{}, "file is " + kTooLarge};
    // The size test comes before the indexing, so empty and one-byte input falls through to plain
    // text.
    if ((fileName.empty() || hasGzipExtension(fileName)) && bytes.size() >= 2 && bytes[0] == 0x1F &&
        bytes[1] == 0x8B)
        return inflateGzip(bytes);
    return {std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), {}};
}

bool readFirmwareText(const std::string& path, std::string& text, std::string& why) {
    return readFirmwareText(path, path, text, why);
}

bool readFirmwareText(const std::string& path, std::string_view fileName, std::string& text,
                      std::string& why) {
    // One byte more than any firmware text: enough to tell that a file is too large.
    std::vector<std::uint8_t> bytes;
    const FileStatus st = readFile(path, kMaxFirmwareText + 1, bytes, ReadPart::Head);
    if (!st.ok()) {
        why = fileFaultText(st);
        return false;
    }
    FirmwareText read = firmwareText(fileName, bytes);
    // Both outputs are overwritten here: success empties why, and a damaged stream empties text.
    // When the read itself fails, text keeps its earlier content.
    why = std::move(read.error);
    text = std::move(read.text);
    return why.empty();
}

} // namespace vd::tav5flash
