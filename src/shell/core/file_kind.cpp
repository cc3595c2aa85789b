/*
 * Tells what kind of file a buffer or path holds from its first bytes. fileKind reads the start of
 * the file and passes it to fileKindOf, which cuts out the first line and tries the tests in turn:
 * the text, archive and raw-data tests see only that line, while the FIT and XML tests see the
 * whole head. An empty or unknown start ends as FileKind::None.
 */
#include "shell/core/file_kind.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace vd::shell {

namespace {

// r.ok() is asked before the comparison because std::equal takes its length from head alone; a
// line shorter than the prefix must fail first.
bool startsWith(std::span<const std::uint8_t> line, std::string_view prefix) {
    ByteReader r(line);
    auto head = r.bytes(prefix.size());
    return r.ok() && std::equal(head.begin(), head.end(), prefix.begin(),
                                [](std::uint8_t a, char b) { return a == std::uint8_t(b); });
}

bool hasRawMagic(std::span<const std::uint8_t> line) {
    constexpr std::string_view kMagic = "AFRO";
    // The length test adds instead of subtracting, so a line under 4 bytes cannot wrap around: it
    // gets no round at all, and a 10-byte line is tried at offsets 0 to 6.
    for (std::size_t pos = 0; pos <= kRawMagicLastPos && pos + kMagic.size() <= line.size(); ++pos)
        if (startsWith(line.subspan(pos), kMagic))
            return true;
    return false;
}

bool isFit(std::span<const std::uint8_t> head) {
    ByteReader r(head);
    const std::uint8_t headerSize = r.u8();
    r.skip(7);
    // One byte read and seven skipped: r.ok() proves that 8 bytes are there, which subspan(8)
    // needs. startsWith then checks for the four bytes of the signature itself.
    return r.ok() && headerSize >= 12 && startsWith(head.subspan(8), ".FIT");
}

// The name of the first element after the XML declaration, comments, processing instructions
// and a document type declaration, without a namespace prefix; empty when the start is not such
// XML text.
std::string_view xmlRootName(std::span<const std::uint8_t> head) {
    std::string_view s(reinterpret_cast<const char*>(head.data()), head.size());
    if (s.starts_with("\xEF\xBB\xBF"))
        s.remove_prefix(3);
    // Each round returns or removes one item in front of the root element, so the loop ends with
    // the buffer at the latest. An item that is not closed within the buffer gives an empty name.
    while (true) {
        const auto lt = s.find_first_not_of(" \t\r\n");
        if (lt == std::string_view::npos || s[lt] != '<')
            return {};
        s.remove_prefix(lt);
        if (s.starts_with("<?") || s.starts_with("<!--")) {
            const auto close = s.find(s[1] == '?' ? "?>" : "-->");
            if (close == std::string_view::npos)
                return {};
            s.remove_prefix(close + (s[1] == '?' ? 2 : 3));
            continue;
        }
        if (s.starts_with("<!DOCTYPE")) {
            // Known by its root all the same, so that its reader can refuse it with the reason.
            const auto open = s.find_first_of("[>");
            // A '[' before the first '>' opens an internal subset, whose declarations have a '>'
            // of their own, so the closing one is looked for after the ']'. When there is no ']',
            // the outer find starts at npos and finds nothing.
            const auto close = open != std::string_view::npos && s[open] == '['
                                   ? s.find('>', s.find(']', open))
                                   : open;
            if (close == std::string_view::npos)
                return {};
            s.remove_prefix(close + 1);
            continue;
        }
        s.remove_prefix(1);
        const auto end = s.find_first_of(" \t\r\n/>");
        // A name that runs up to the end of the buffer may be cut off, so it does not count.
        if (end == std::string_view::npos)
            return {};
        std::string_view name = s.substr(0, end);
        if (const auto colon = name.find(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        return name;
    }
}

} // namespace

const char* kindName(FileKind k) {
    switch (k) {
    case FileKind::Fit: return "FIT";
    case FileKind::Tcx: return "TCX";
    case FileKind::Gpx: return "GPX";
    default: return "";
    }
}

FileKind fileKindOf(std::span<const std::uint8_t> head) {
    head = head.first(std::min(head.size(), kKindHeadMax));
    auto line = head.first(std::min(head.size(), kKindLineMax));
    auto lf = std::find(line.begin(), line.end(), std::uint8_t('\n'));
    line = line.first(std::size_t(lf - line.begin()));

    if (startsWith(line, "Velodat - Tour"))
        return FileKind::Tour;
    if (startsWith(line, "VXFile"))
        return FileKind::VxText;
    if (startsWith(line, std::string_view("PK\x03\x04", 4)))
        return FileKind::Zip;
    // Takes head, not line: a byte of value 10 in the binary header would end the line early.
    if (isFit(head))
        return FileKind::Fit;
    // Comes after the tests for a fixed place, since "AFRO" may stand well inside the line: a tour
    // file with it in its first line stays a tour file.
    if (hasRawMagic(line))
        return FileKind::Raw;
    const std::string_view root = xmlRootName(head);
    if (root == "TrainingCenterDatabase")
        return FileKind::Tcx;
    if (root == "gpx")
        return FileKind::Gpx;
    return FileKind::None;
}

FileKind fileKind(const std::string& path, FileStatus* io) {
    std::vector<std::uint8_t> head;
    FileStatus read = readFile(path, kKindHeadMax, head, ReadPart::Head);
    if (io)
        *io = read;
    return read.ok() ? fileKindOf(head) : FileKind::None;
}

} // namespace vd::shell
