// TAV5 firmware files: the TI-TXT text split into the processors' sections and built into two
// flat images that end at 0xFFFF, with the checks and the log lines the flasher shows.
//
//   [DP ...]        section marker (any line holding "[DP", compared in upper case); "[MP" for
//                   the main processor; a section without marker is the data processor's
//   @C000           address record: a block starts at every record above 0x13FF
//   31 40 00 0A     data: two hex digits every third character, at consecutive addresses
//   q               end of section (any line holding a lower-case "q"), as is an empty line
//
// Blocks are joined with 0xFF bytes; the image is widened with 0xFF to 512-byte boundaries and
// must then end exactly at 0x10000. Pages are 128 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd::tav5flash {

// Target numbers, as the bootloader's init-buffer command carries them.
inline constexpr int kMainProcessor = 0;
inline constexpr int kDataProcessor = 1;
inline constexpr std::uint32_t kMemoryEnd = 0x10000;
inline constexpr std::uint32_t kFirstBlockAddress = 0x1400; // lower records start no block
inline constexpr std::uint32_t kAlignBytes = 512;
inline constexpr std::size_t kPageBytes = 128;

struct ProcessorImage {
    int target = kDataProcessor;
    std::string title;           // the section's marker line, empty without one
    std::uint32_t start = 0;     // address of bytes[0]
    std::vector<std::uint8_t> bytes;
    int records = 0;             // address records of the section

    std::size_t pages() const { return bytes.size() / kPageBytes; }
    std::uint32_t end() const { return start + std::uint32_t(bytes.size()); }
    // 0xFFFF XOR the 16-bit sum of all bytes: what the flash command carries.
    std::uint16_t checksum() const;
};

struct FirmwareLoad {
    bool ok = false;
    std::vector<std::string> log;
    // Indexed by target number; only filled when ok.
    std::array<std::optional<ProcessorImage>, 2> images;
    std::string counters;        // status panel text: "B:" records, then "P:" pages
    std::size_t totalPages = 0;  // the meter's maximum and value
    // The text's last line holds no "q": the file is probably cut. Logged; the window asks.
    bool unclosed = false;
};

// Builds the images from a file's text; displayName is what the "Read File" line names.
FirmwareLoad loadFirmwareText(std::string_view text, const std::string& displayName);
// Reads the file (plain or gzip, firmware_text.h) and builds its images.
FirmwareLoad loadFirmware(const std::string& path);
// The same for bytes that come without a file name (standard input, read at path): packed when
// they begin as gzip does; the log names them displayName.
FirmwareLoad loadNamelessFirmware(const std::string& path, const std::string& displayName);

} // namespace vd::tav5flash
