#include "device/tav4pro/firmware_text.h"

#include <string_view>

namespace vd::device::tav4pro {
namespace {

enum class LineRead { Line, TooLong, End };

// One line without its CR LF; a line longer than the format allows is cut to that length and
// the rest of it skipped.
LineRead nextLine(std::istream& in, std::string& line) {
    line.clear();
    bool tooLong = false;
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < kMaxLineLength + 1)
            line.push_back(char(c));
        else
            tooLong = true;
    }
    if (!any)
        return LineRead::End;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (tooLong || line.size() > kMaxLineLength) {
        line.resize(kMaxLineLength);
        return LineRead::TooLong;
    }
    return LineRead::Line;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends the bytes of one data line. Format when a character is neither a hex digit nor a
// blank, Overflow when the segment would pass its capacity.
LoadError parseDataLine(std::string_view line, std::size_t capacity, std::vector<std::uint8_t>& out) {
    bool inNumber = false;
    unsigned value = 0;
    auto flush = [&] {
        if (!inNumber)
            return true;
        inNumber = false;
        if (out.size() >= capacity)
            return false;
        out.push_back(std::uint8_t(value & 0xFF));
        return true;
    };
    for (char c : line) {
        if (c == ' ') {
            if (!flush())
                return LoadError::Overflow;
            continue;
        }
        const int digit = hexValue(c);
        if (digit < 0)
            return LoadError::Format;
        // Only the low 8 bits count, so the value never needs more than a byte of history.
        value = inNumber ? ((value << 4) | unsigned(digit)) & 0xFF : unsigned(digit);
        inNumber = true;
    }
    return flush() ? LoadError::None : LoadError::Overflow;
}

} // namespace

LoadResult readFirmwareText(std::istream& in) {
    LoadResult r;
    std::string line;
    LineRead got = nextLine(in, line);
    auto fail = [&](LoadError e, Segment s) -> LoadResult& {
        r.error = e;
        r.segment = s;
        return r;
    };

    for (int i = 0; i < kSegmentCount; ++i) {
        const Segment seg = Segment(i);
        const SegmentInfo& info = kSegments[std::size_t(i)];
        if (got != LineRead::Line || line != info.addrLine)
            return fail(LoadError::MissingAddress, seg);
        std::vector<std::uint8_t>& data = r.image[seg];
        const bool last = i == kSegmentCount - 1;
        for (;;) {
            got = nextLine(in, line);
            if (got == LineRead::End)
                return fail(LoadError::Overflow, seg);
            if (got == LineRead::Line && !line.empty()) {
                if (!last && line.front() == '@')
                    break;
                if (last && line.front() == 'q')
                    break;
            }
            const LoadError e =
                got == LineRead::TooLong ? LoadError::Format : parseDataLine(line, info.capacity, data);
            if (e == LoadError::Format)
                r.line = line;
            if (e != LoadError::None)
                return fail(e, seg);
        }
        r.segmentsLoaded = i + 1;
        if (data.empty())
            return fail(LoadError::Empty, seg);
        if (seg == Segment::CodeN && data.size() > kCodeNLimit)
            return fail(LoadError::ReachesVectors, seg);
    }
    return r;
}

} // namespace vd::device::tav4pro
