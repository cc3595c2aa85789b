// TAV4Pro firmware text file: three segments of bytes written as hex text.
//
//   @8000            address line of CODE1, exactly this text
//   1A 2B 3C ...     data lines: hex numbers separated by blanks; each gives one byte, its low
//   ...              8 bits ("1A2" is 0xA2); a trailing blank is allowed
//   @FC00            ends CODE1, starts CODEn (the bootloader program)
//   ...
//   @FFE0            ends CODEn, starts CODEh (the interrupt vector table)
//   ...
//   q...             ends CODEh; whatever follows is not read
//
// Lines end with CR LF (a lone LF is taken too) and hold at most 255 characters. The reader
// stops at the first fault; the file's own counts and lengths are never trusted: a segment takes
// no more bytes than its buffer holds and than fit below the end of the 64 KiB address space.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace vd::device::tav4pro {

enum class Segment { Code1 = 0, CodeN = 1, CodeH = 2 };
inline constexpr int kSegmentCount = 3;

struct SegmentInfo {
    const char* name;      // "CODE1"
    const char* addrLine;  // "@8000"
    std::uint16_t address; // where it goes in flash
    std::size_t capacity;  // bytes accepted
};

// In file order. CODEn and CODEh take only what fits below 0x10000 (1024 and 32 bytes).
inline constexpr std::array<SegmentInfo, kSegmentCount> kSegments = {{
    {"CODE1", "@8000", 0x8000, 32767},
    {"CODEn", "@FC00", 0xFC00, 0x10000 - 0xFC00},
    {"CODEh", "@FFE0", 0xFFE0, 0x10000 - 0xFFE0},
}};

// The flash segment of the vector table. The update erases it to write CODEh, after the
// bootloader was written and started, so CODEn must end below it or the bootloader loses its
// upper half.
inline constexpr std::uint32_t kVectorSegmentStart = 0xFE00;
inline constexpr std::size_t kCodeNLimit = kVectorSegmentStart - 0xFC00;

inline const SegmentInfo& segmentInfo(Segment s) {
    return kSegments[std::size_t(s)];
}

inline constexpr std::size_t kMaxLineLength = 255;

enum class LoadError {
    None,
    MissingAddress, // the segment's address line is not where it must be
    Format,         // a data line holds something other than hex digits and blanks
    Overflow,       // the segment passed its capacity, or the file ended inside it
    Empty,          // the segment holds no byte
    ReachesVectors, // CODEn is longer than kCodeNLimit bytes
};

struct FirmwareImage {
    std::array<std::vector<std::uint8_t>, kSegmentCount> segments;
    const std::vector<std::uint8_t>& operator[](Segment s) const {
        return segments[std::size_t(s)];
    }
    std::vector<std::uint8_t>& operator[](Segment s) { return segments[std::size_t(s)]; }
};

struct LoadResult {
    LoadError error = LoadError::None;
    Segment segment = Segment::Code1; // where the error struck
    int segmentsLoaded = 0;           // segments read completely, in file order
    std::string line;                 // the faulty line (Format), at most 255 characters
    FirmwareImage image;              // segments read so far
};

// Reads a firmware text from a stream.
LoadResult readFirmwareText(std::istream& in);

} // namespace vd::device::tav4pro
