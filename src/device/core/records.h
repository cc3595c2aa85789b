// The ring of 16-byte records in a memory image and the fields of each record.
//
// Record type = low nibble of byte 0:
//   0xA tour start   byte 1 mode and interval bits; bytes 4..7 start minute, hour, day, month
//                    (BCD for kinds 1, 2; binary for kind 3); bytes 12..13 start altitude (s16, m);
//                    bytes 14..15 start pulse (kind 1: 16 bit; kind 3: byte 14; kind 2: none)
//   0xB six samples  byte 1 temperature (s8, C); byte 2 cadence; byte 3 mark offset;
//                    bytes 4..15 six sample words
//   0xC last samples byte 1 temperature; recorded seconds in byte 3 (kind 1 variants 0, 2, 3;
//                    kind 2) or byte 2 (kind 1 variant 1; kind 3); up to six sample words
//   0xD tour end     kind 1 variant 3: calories in the words at bytes 4 (thousands) and 6 (BCD)
// Sample word: bits 0..5 distance increment (10 m), bits 6..11 altitude change code (s6),
// bits 12..15 pulse change code (s4).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "device/core/memory_image.h"

namespace vd::device {

enum RecordType : std::uint8_t {
    kRecStart = 0xA,
    kRecSamples = 0xB,
    kRecPartial = 0xC,
    kRecEnd = 0xD,
};

inline constexpr std::size_t kRecordWords = 8;
inline constexpr int kSamplesPerRecord = 6;

struct Record {
    std::array<std::uint8_t, 16> b{};

    std::uint8_t type() const { return b[0] & 0x0F; }
    std::uint8_t modeByte() const { return b[1]; }
    std::uint16_t word(std::size_t byteOffset) const {
        return b[byteOffset] | b[byteOffset + 1] << 8;
    }
    std::uint16_t sampleWord(int i) const { return word(4 + 2 * std::size_t(i)); }
    int temperature() const { return static_cast<std::int8_t>(b[1]); }
};

// The record area of an image walked as a ring.
class RecordRing {
public:
    RecordRing(ImageView image, RecordArea area);
    // The ring of an image's own kind.
    RecordRing(ImageView image, DeviceKind k) : RecordRing(image, recordArea(image, k)) {}

    // The first record word; a ring without a whole record is empty.
    std::size_t first() const { return area_.first; }
    bool empty() const { return count_ == 0; }
    std::size_t recordCount() const { return count_; }
    // Whether a record starts at this word of the ring.
    bool holds(std::size_t word) const;
    // The record at a word; a word that holds no record gives a record of type 0.
    Record at(std::size_t word) const;
    // The word of the next record, continuing at the first after the last.
    std::size_t next(std::size_t word) const;
    // Whether the record at this word is the last one of the ring.
    bool isLast(std::size_t word) const { return next(word) == area_.first; }

private:
    ImageView image_;
    RecordArea area_;
    std::size_t count_ = 0; // whole records in the area
};

// One sample word taken apart.
struct SampleStep {
    int dist10m = 0;  // distance increment
    int altiM = 0;    // altitude change
    int pulsCode = 0; // pulse change code, -8..7
};
SampleStep decodeSampleWord(std::uint16_t w);
// Altitude change in metres of a 6-bit code (-32..31).
int altiChangeOfCode(int code);
// Pulse change in bpm of a 4-bit code for a device kind.
int pulsChangeOfCode(int kind, int code);

// Seconds between two samples of a tour whose start record has this mode byte.
int sampleInterval(DeviceKind k, std::uint8_t modeByte);
// Recorded seconds of a 0xC record.
int partialSeconds(DeviceKind k, const Record& r);

// Samples of a 0xC record: n seconds at an interval; every sample lasts one interval except the
// last, which lasts the remainder when there is one. At most six (the record holds six words).
struct PartialSamples {
    int count = 0;
    int lastSeconds = 0; // duration of the last sample
};
PartialSamples partialSamples(int seconds, int interval);
inline int sampleSeconds(const PartialSamples& p, int i, int interval) {
    return i == p.count - 1 ? p.lastSeconds : interval;
}

// Index into the kind's mode texts (tour::ModeText); nothing for a TAV5 mode byte of 0x50 or above.
std::optional<int> modeIndex(DeviceKind k, std::uint8_t modeByte);

// Start date and time of a start record, as stored (BCD or binary by kind); -1 for a field
// that is not a number.
struct StartClock {
    int month = -1, day = -1, hour = -1, minute = -1;
};
StartClock startClock(DeviceKind k, const Record& start);
// Start altitude (m) and pulse of a start record.
int startAltitude(const Record& start);
int startPulse(DeviceKind k, const Record& start);

} // namespace vd::device
