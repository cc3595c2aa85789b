/*
 * Decodes the bytes of a recording into a header and a list of records. readRecording checks the
 * length and the start date first, then turns the BCD fields into text and numbers, and then reads
 * records until the end marker or until too few bytes remain. readWholeRecording builds on it and
 * also compares the byte count with the one the header announces.
 */
#include "vx/core/recording.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/bytes.h"

namespace vd::vx {
namespace {

constexpr long double kMetresPerFoot = 0.3048000000012192L;
constexpr std::uint32_t kEndMarker = 0xFFFFFFFFu;

char hexDigit(unsigned nibble) { return "0123456789ABCDEF"[nibble & 0xF]; }

// Swapped BCD: the first digit in the low nibble.
std::string swappedBcd(std::uint8_t b) { return {hexDigit(b), hexDigit(b >> 4)}; }

// Little-endian BCD: least significant byte first, ordinary BCD inside a byte.
std::string littleEndianBcd(std::span<const std::uint8_t> bytes) {
    // The bytes 45 23 01 (hex) give "012345".
    std::string digits;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        digits.push_back(hexDigit(*it >> 4));
        digits.push_back(hexDigit(*it));
    }
    return digits;
}

std::optional<int> decimal(const std::string& digits) {
    int v = 0;
    for (char c : digits) {
        // A nibble above 9 arrives here as a letter A to F and makes the whole field unreadable.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Date text "DD.MM.YYYY" from the four date bytes (year low, year high, month, day).
std::string dateText(std::span<const std::uint8_t> b) {
    // The bytes 02 42 50 31 (hex) give "13.05.2024".
    return swappedBcd(b[3]) + "." + swappedBcd(b[2]) + "." + swappedBcd(b[0]) + swappedBcd(b[1]);
}

struct TimeField {
    std::string text;
    std::optional<int> secondOfDay;
};

TimeField timeField(std::span<const std::uint8_t> b) {
    TimeField t{swappedBcd(b[0]) + ":" + swappedBcd(b[1]) + ":" + swappedBcd(b[2]), std::nullopt};
    auto h = decimal(swappedBcd(b[0])), m = decimal(swappedBcd(b[1])), s = decimal(swappedBcd(b[2]));
    // 01:02:03 gives 3723. Outside the clock's range the number stays empty, which readRecording
    // reports as Damaged.
    if (h && m && s && *h < 24 && *m < 60 && *s < 60) t.secondOfDay = *h * 3600 + *m * 60 + *s;
    return t;
}

} // namespace

std::size_t announcedBytes(const VxHeader& h) { return (std::size_t(h.blockCount) + 1) * 64; }

Status readWholeRecording(std::span<const std::uint8_t> bytes, VxRecording& out,
                          Truncation* cut) {
    Status s = readRecording(bytes, out);
    if (s == Status::Ok && bytes.size() < announcedBytes(out.header)) {
        // Set only for a cut recording; out still holds the records that were read.
        if (cut) *cut = {announcedBytes(out.header), bytes.size()};
        return Status::Damaged;
    }
    return s;
}

// 1000 ft are 304.8 m and give 305.
int feetToMetres(int feet) { return static_cast<int>(std::nearbyint(feet * kMetresPerFoot)); }

Status readRecording(std::span<const std::uint8_t> bytes, VxRecording& out) {
    out = {};
    ByteReader r(bytes);
    auto head = r.bytes(kHeaderSize);
    if (!r.ok()) return Status::Damaged;
    // A device stamps every recording with its start date; the date 00.00.0000 is what a file of
    // zeros holds, never a recording.
    if (std::all_of(head.begin(), head.begin() + 4, [](std::uint8_t b) { return b == 0; }))
        return Status::NotMine;

    VxHeader& h = out.header;
    h.startDate = dateText(head.subspan(0, 4));
    h.endDate = dateText(head.subspan(15, 4));
    TimeField start = timeField(head.subspan(4, 3));
    TimeField end = timeField(head.subspan(19, 3));
    auto alti = decimal(littleEndianBcd(head.subspan(7, 3)));
    // The dates are not tested here, as they are kept as text only.
    if (!start.secondOfDay || !end.secondOfDay || !alti) return Status::Damaged;
    h.startTime = start.text;
    h.endTime = end.text;
    h.startSecondOfDay = *start.secondOfDay;
    h.endSecondOfDay = *end.secondOfDay;
    // 100123 stands for 99999 - 100123 = -124 ft.
    h.startAltiFt = *alti > 99999 ? 99999 - *alti : *alti;
    h.mode = head[12] & 0x0F;
    h.blockCount = head[13] | (head[14] << 8);
    if (h.mode < 2) {
        // Six digits "DDDD.DD" in km: read as hundredths; a non-decimal digit reads as 0.
        h.odometer100 = decimal(littleEndianBcd(head.subspan(22, 3))).value_or(0);
    }

    // A rest shorter than a record is ignored.
    while (r.remaining() >= kRecordSize) {
        std::uint32_t w = r.u32le();
        std::uint8_t cadence = r.u8();
        std::uint8_t temp = r.u8();
        // Tested before the marker bit is masked off, as the end marker has all 32 bits set.
        if (w == kEndMarker) break;
        std::uint32_t m = w & 0x7FFFFFFFu;
        VxRecord rec;
        rec.speedRaw = static_cast<int>(m & 0x7FF);
        rec.heartRate = static_cast<int>((m >> 12) & 0xFF);
        int change = static_cast<int>((m >> 20) & 0x7FF);
        // 1030 stands for 1024 - 1030 = -6 ft, while 1024 itself stays positive.
        rec.altiChangeFt = change > 1024 ? 1024 - change : change;
        rec.marker = (w & 0x80000000u) != 0;
        rec.cadence = cadence;
        // 0x85 is -5, not the -123 that two's complement would give.
        rec.temperature = (temp & 0x80) ? -(temp & 0x7F) : (temp & 0x7F);
        out.records.push_back(rec);
    }
    return Status::Ok;
}

} // namespace vd::vx
