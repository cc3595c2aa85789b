// Device memory images: a device's memory as little-endian 16-bit words, with its kind and variant.
//
// Sizes: 32768 bytes (TAV4, TAV4000, VX414M), 65536 bytes (TAV5), 65680 bytes (TAV4Pro: 65536
// bytes of record memory and a 144-byte tail). Header words used here:
//   words 0..2      kinds 1, 2: device date at download, BCD year, month, day
//   word 9          kind 3: byte offset of the record area
//   bytes 28, 29    kind 3: lower and upper pulse limit
//   word 128        kinds 1, 2: identification word
//   words 132, 133  kind 1 variants 0, 2: upper and lower pulse limit
//   words 139, 140  kind 1 variants 0..2: lifetime distance, km (high, low half)
//   words 144, 145  kind 1 variants 0..2: lifetime climb and descent, m
//   bytes 294..297  kind 1 variants 0..2: lifetime riding time, BCD hours (4 digits), min, s
//   bytes 256..303  kind 2: lifetime counters of two bikes
//   word 448        kind 3: identification word 0x4F42
//   words 32781/2   kind 1 variant 3: upper and lower pulse limit (in the tail)
// Every access is bounds-checked: a word or byte outside the image reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vd::device {

inline constexpr std::size_t kImageBytesSmall = 32768;
inline constexpr std::size_t kImageBytesTav5 = 65536;
inline constexpr std::size_t kImageBytesPro = 65680;

// Raw-data file layouts (see raw_file.h).
enum class RawLayout { Text, Pro, Tav5 };

struct DeviceDate {
    int year = 0, month = 0, day = 0;
};

struct DeviceKind {
    int kind = 0;    // 0 none, 1 TAV4 line, 2 VX414M, 3 TAV5
    int variant = 0; // TAV4 line: 0, 1, 2, 3 (TAV4Pro); others 0
};

// An image with what belongs to it.
struct MemoryImage {
    std::vector<std::uint8_t> bytes;
    RawLayout layout = RawLayout::Text; // layout of the file it came from
    DeviceKind kind;
    DeviceDate headerDate;
    std::optional<DeviceDate> refDate; // date of the file, used where the image has none
    std::string fileName;

    bool empty() const { return bytes.empty(); }
};

using ImageView = std::span<const std::uint8_t>;

std::uint16_t imageWord(ImageView image, std::size_t word);
std::uint8_t imageByte(ImageView image, std::size_t byte);
// Writes word n; a word outside the image is not written.
void setImageWord(std::vector<std::uint8_t>& image, std::size_t word, std::uint16_t value);
// Sum of all words as unsigned 16-bit numbers, modulo 65536 (the raw-data file checksum).
std::uint16_t wordSum(ImageView image);

// Kind and variant as the device memory window detects them; a file of the TAV5 layout may
// carry 0xFFFF instead of the identification word.
DeviceKind detectKind(ImageView image, bool fromTav5Layout);
// Kind and variant for a tour window, which does not know the file layout: 0xFFFF in word 448
// alone means a TAV5, but only in an image of a TAV5's size (a TAV4 line image has record memory
// there, and erased memory reads 0xFFFF).
DeviceKind detectKindForTour(ImageView image);

const char* kindName(int kind);
const char* versionText(DeviceKind k);

// The ring of 16-byte records: words [first, end), end clamped to the image; empty when the
// image's own offset points outside it.
struct RecordArea {
    std::size_t first = 0;
    std::size_t end = 0;
};
RecordArea recordArea(ImageView image, DeviceKind k);

// The header date. Kind 3: the reference date. Kinds 1, 2: BCD words 0..2; a year outside
// 1998..2020, a month outside 1..12 or a day outside 1..31 is replaced by that part of the
// reference date and written back into the image as BCD, so a later save stores it.
DeviceDate deriveHeaderDate(std::vector<std::uint8_t>& image, DeviceKind k, const DeviceDate& ref);

// Lifetime counters of the device header (kind 1 variants 0..2; kind 2: both bikes summed).
struct LifetimeCounters {
    long long runTimeS = 0;
    long long distKm = 0;
    long long climbM = 0;
    long long descentM = 0;
};
std::optional<LifetimeCounters> lifetimeCounters(ImageView image, DeviceKind k);

// VX414M counters of one bike (0 or 1), offsets from byte 256: distance km = word 32 * 65536 +
// word 36 (bike 2: 34, 38); hours binary = byte 45 + 256 * byte 44 + 65536 * byte 16 (bike 2:
// 47, 46, 18), minutes byte 41 (43) and seconds byte 40 (42) binary; climb m = word 24 (26).
// The words at 28 and 30 are image words 142 and 143, where the text layout keeps the device
// date, so they take no part in the climb. The one reading of the totals panel and the counter
// pass.
struct BikeCounters {
    long long distKm = 0;
    int hours = 0, minutes = 0, seconds = 0;
    long long climbM = 0;
};
BikeCounters vx414Bike(ImageView image, int bike);

// Pulse limits of the header, where the kind has them.
struct PulseLimits {
    int lower = 0, upper = 0;
};
std::optional<PulseLimits> headerPulseLimits(ImageView image, DeviceKind k);

} // namespace vd::device
