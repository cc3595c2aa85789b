/*
 * Finds the version block in a binary file and keeps its strings and numbers for lookup. The
 * constructor does all the reading: it moves a window through the file, searches it for the marker
 * and hands the bytes behind a hit to parseBlock, until one block parses or the file ends.
 * parseBlock fills the members only once the whole block has passed its checks, and valid_ is set
 * after that; until then the numbers stay 0 and GetString gives empty strings.
 */
#include "platform/version_info.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <span>
#include <vector>

#include "common/bytes.h"

namespace vd::platform {

namespace {

// Indexed by Kind, so the order must match the enum; nullptr stands at 13, kNamed, which has no
// fixed key.
constexpr std::array<const char*, 14> kKindNames = {
    "Language",        "CompanyName",      "FileDescription", "FileVersion",    "InternalName",
    "LegalCopyright",  "OriginalFilename", "ProductName",     "ProductVersion", "Comments",
    "LegalTrademarks", "PrivateBuild",     "SpecialBuild",    nullptr};

constexpr std::size_t kChunkBytes = 1 << 20;

// Kept flipped so that the reader's own copy of the marker is not a second marker in the file.
std::string marker() {
    constexpr char kFlipped[] = "\xfe\xa9\xbb\xa9\xba\xad\xac\xb6\xb0\xb1\xbd\xb3\xb0\xbc\xb4\xfe";
    std::string m(kFlipped, sizeof kFlipped - 1);
    for (char& c : m)
        c = char(~static_cast<unsigned char>(c));
    return m;
}

// A NUL-terminated string; fails the reader when the terminator is missing.
std::string cString(ByteReader& r) {
    std::string s;
    for (std::uint8_t c = r.u8(); r.ok() && c != 0; c = r.u8())
        s.push_back(char(c));
    return s;
}

// The whole text must be decimal digits: empty text, a sign, a space or a trailing character
// fails, as does a number too big for 32 bits. out may have changed even when the result is false.
bool parseNumber(std::string_view text, std::uint32_t max, std::uint32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out <= max;
}

} // namespace

TMyFileVersionInfo::TMyFileVersionInfo(std::string fileName) : fileName_(std::move(fileName)) {
    std::ifstream in(fileName_, std::ios::binary);
    if (!in)
        return;
    const std::string m = marker();
    std::vector<std::uint8_t> window;
    for (;;) {
        std::size_t old = window.size();
        window.resize(old + kChunkBytes);
        in.read(reinterpret_cast<char*>(window.data() + old), kChunkBytes);
        window.resize(old + std::size_t(in.gcount()));
        const bool eof = !in;

        // Count of bytes to drop from the front before the next read. The last m.size() - 1 bytes
        // stay, so a marker cut by the chunk border is whole in the next round.
        std::size_t keep = window.size() >= m.size() ? window.size() - (m.size() - 1) : 0;
        for (auto it = window.begin();;) {
            it = std::search(it, window.end(), m.begin(), m.end());
            if (it == window.end())
                break;
            std::size_t body = std::size_t(it - window.begin()) + m.size();
            std::size_t avail = window.size() - body;
            // The block may run on into the next chunk. A marker at offset 1048000 of a
            // 1048576-byte window has only 560 bytes behind it, so the window is cut to start at
            // that marker and searched again after the next read.
            if (!eof && avail < kMaxBlockBytes) {
                keep = std::min(keep, std::size_t(it - window.begin()));
                break;
            }
            if (parseBlock(std::span(window).subspan(body, std::min(avail, kMaxBlockBytes)))) {
                valid_ = true;
                return;
            }
            ++it;
        }
        if (eof)
            return;
        window.erase(window.begin(), window.begin() + std::ptrdiff_t(keep));
    }
}

bool TMyFileVersionInfo::parseBlock(std::span<const std::uint8_t> bytes) {
    std::map<std::string, std::string, std::less<>> strings;
    ByteReader r(bytes);
    for (;;) {
        std::string entry = cString(r);
        if (!r.ok())
            return false;
        if (entry.empty())
            break;
        auto eq = entry.find('=');
        if (eq == 0 || eq == std::string::npos)
            return false;
        // Only the first '=' separates, so a value may contain more of them; of a repeated key the
        // first value stays.
        strings.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }

    auto version = strings.find("FileVersion");
    if (version == strings.end())
        return false;
    std::array<std::uint32_t, 4> parts{};
    std::string_view text = version->second;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto dot = i + 1 < parts.size() ? text.find('.') : text.size();
        if (dot == std::string_view::npos || !parseNumber(text.substr(0, dot), 0xFFFF, parts[i]))
            return false;
        text.remove_prefix(std::min(text.size(), dot + 1));
    }
    std::uint32_t flags = 0;
    auto f = strings.find("FileFlags");
    if (f != strings.end() && !parseNumber(f->second, 0xFFFFFFFF, flags))
        return false;

    major_ = int(parts[0]);
    minor_ = int(parts[1]);
    patch_ = int(parts[2]);
    build_ = int(parts[3]);
    flags_ = flags;
    strings_ = std::move(strings);
    return true;
}

std::string TMyFileVersionInfo::GetString(int kind, std::string_view name) const {
    if (!valid_ || kind < 0 || kind >= int(kKindNames.size()))
        return {};
    // The choice comes before the table lookup because a string_view must not be built from the
    // nullptr at kNamed.
    std::string_view key = kind == kNamed ? name : std::string_view(kKindNames[std::size_t(kind)]);
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string{} : it->second;
}

} // namespace vd::platform
