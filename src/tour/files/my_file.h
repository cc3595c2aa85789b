// Line-wise and binary reading of a file held in memory, as the tour and raw-data readers need it.
//
// Tour files mix text lines and binary blocks: ReadLine takes bytes one at a time up to the line
// terminator (line feed by default), Read takes a binary block between two lines. Every read is
// bounded by the buffer, so a truncated file ends a read early instead of overrunning it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/bytes.h"

namespace vd::tour {

class TMyFile {
public:
    // Longest line the readers take in one piece: longer lines come back as several lines.
    static constexpr std::size_t kLineSize = 300;

    explicit TMyFile(std::span<const std::uint8_t> data) : in_(data) {}

    // With a second byte other than 0, a line ends only at first followed by second.
    void SetTerminator(std::uint8_t first, std::uint8_t second) {
        term1_ = first;
        term2_ = second;
    }

    // Reads up to size - 1 bytes into line, stopping after the terminator (not stored) or at the
    // end of the data. A carriage return before a line feed stays part of the line. Returns
    // false only when the data ended before a terminator.
    bool ReadLine(std::string& line, std::size_t size = kLineSize);

    // Up to count bytes; fewer when the data ends first.
    std::span<const std::uint8_t> Read(std::size_t count) {
        return in_.bytes(count < in_.remaining() ? count : in_.remaining());
    }

    bool atEnd() const { return in_.atEnd(); }
    std::size_t remaining() const { return in_.remaining(); }

private:
    ByteReader in_;
    std::uint8_t term1_ = 10;
    std::uint8_t term2_ = 0;
};

} // namespace vd::tour
