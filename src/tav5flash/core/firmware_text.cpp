#include "tav5flash/core/firmware_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <zlib.h>

namespace vd::tav5flash {

namespace {

constexpr std::size_t kChunk = 16384;

std::string inflateGzip(std::span<const std::uint8_t> bytes) {
    std::string text;
    z_stream zs{};
    // 16 + window bits: a gzip header and trailer around the deflate data.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return text;
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    std::array<char, kChunk> chunk;
    while (text.size() < kMaxFirmwareText) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = chunk.size();
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = chunk.size() - zs.avail_out;
        text.append(chunk.data(), std::min(got, kMaxFirmwareText - text.size()));
        if (rc != Z_OK || got == 0)
            break;
    }
    inflateEnd(&zs);
    return text;
}

} // namespace

bool hasGzipExtension(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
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

std::string firmwareText(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    if (hasGzipExtension(fileName) && bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)
        return inflateGzip(bytes);
    const std::size_t n = std::min(bytes.size(), kMaxFirmwareText);
    return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

bool readFirmwareText(const std::string& path, std::string& text) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f)
        return false;
    std::string bytes(kMaxFirmwareText, '\0');
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f.get());
    if (std::ferror(f.get())) {
        errno = errno ? errno : EIO;
        return false;
    }
    text = firmwareText(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), n));
    return true;
}

} // namespace vd::tav5flash
