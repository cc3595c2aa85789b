#include "shell/core/file_kind.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace vd::shell {

namespace {

bool startsWith(std::span<const std::uint8_t> line, std::string_view prefix) {
    ByteReader r(line);
    auto head = r.bytes(prefix.size());
    return r.ok() && std::equal(head.begin(), head.end(), prefix.begin(),
                                [](std::uint8_t a, char b) { return a == std::uint8_t(b); });
}

bool hasRawMagic(std::span<const std::uint8_t> line) {
    constexpr std::string_view kMagic = "AFRO";
    for (std::size_t pos = 0; pos <= kRawMagicLastPos && pos + kMagic.size() <= line.size(); ++pos)
        if (startsWith(line.subspan(pos), kMagic))
            return true;
    return false;
}

} // namespace

FileKind fileKindOf(std::span<const std::uint8_t> head) {
    auto line = head.first(std::min(head.size(), kKindLineMax));
    auto lf = std::find(line.begin(), line.end(), std::uint8_t('\n'));
    line = line.first(std::size_t(lf - line.begin()));

    if (startsWith(line, "Velodat - Tour"))
        return FileKind::Tour;
    if (startsWith(line, "VXFile"))
        return FileKind::VxText;
    if (startsWith(line, std::string_view("PK\x03\x04", 4)))
        return FileKind::Zip;
    if (hasRawMagic(line))
        return FileKind::Raw;
    return FileKind::None;
}

FileKind fileKind(const std::string& path, FileStatus* io) {
    std::vector<std::uint8_t> head;
    FileStatus read = readFile(path, kKindLineMax, head, ReadPart::Head);
    if (io)
        *io = read;
    return read.ok() ? fileKindOf(head) : FileKind::None;
}

} // namespace vd::shell
