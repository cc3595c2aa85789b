/*
 * Gives bounds-checked access to the fixed-size records of an image and turns their packed fields
 * into plain numbers. RecordRing addresses records by 16-bit word position and hands out copies,
 * so the decoding functions below it never touch the image and need no range checks of their own.
 * Several fields change place or coding with the device kind and variant, so those functions take
 * the kind along with the record or byte.
 */
#include "device/core/records.h"

#include "common/bcd.h"
#include "common/bytes.h"
#include "tour/device_codes.h"

namespace vd::device {

RecordRing::RecordRing(ImageView image, RecordArea area) : image_(image), area_(area) {
    // The area is counted in words with an exclusive end, the image in bytes, hence the halving.
    // Words after the last whole record are dropped: an area of 20 words holds 2 records.
    if (area.end > area.first && area.end <= image.size() / 2)
        count_ = (area.end - area.first) / kRecordWords;
    // With the area cleared, first() and next() of an empty ring both give 0.
    if (count_ == 0)
        area_ = {};
}

bool RecordRing::holds(std::size_t word) const {
    // The lower bound is tested before the unsigned subtraction, which would otherwise wrap. A
    // word inside a record is refused too.
    return count_ > 0 && word >= area_.first && (word - area_.first) % kRecordWords == 0 &&
           (word - area_.first) / kRecordWords < count_;
}

Record RecordRing::at(std::size_t word) const {
    Record r;
    if (!holds(word))
        return r;
    ByteReader reader(image_.subspan(2 * word, 2 * kRecordWords));
    auto bytes = reader.bytes(r.b.size());
    std::copy(bytes.begin(), bytes.end(), r.b.begin());
    return r;
}

std::size_t RecordRing::next(std::size_t word) const {
    if (count_ == 0)
        return 0;
    // Any position without a record after it, also a misaligned one, leads back to the first
    // record.
    std::size_t n = word + kRecordWords;
    return holds(n) ? n : area_.first;
}

// Codes up to 16 either way mean single metres, larger ones go in steps of 7: 16 gives 16, 17
// gives 23, 31 gives 121 and -32 gives -128.
int altiChangeOfCode(int code) {
    if (code > 15)
        return 7 * code - 96;
    if (code < -15)
        return 7 * code + 96;
    return code;
}

int pulsChangeOfCode(int kind, int code) {
    switch (kind) {
    case tour::kFamilyTav4:
        return 2 * code;
    case tour::kFamilyTav5:
        return code;
    default:
        return 0;
    }
}

// 0xFF85 splits into distance 5 (50 m), altitude code 62, which is -2 and so -2 m, and pulse code
// 15, which is -1. The pulse stays a code because its scale depends on the kind.
SampleStep decodeSampleWord(std::uint16_t w) {
    SampleStep s;
    s.dist10m = w & 0x3F;
    int a = (w >> 6) & 0x3F;
    s.altiM = altiChangeOfCode(a >= 32 ? a - 64 : a);
    int p = (w >> 12) & 0x0F;
    s.pulsCode = p >= 8 ? p - 16 : p;
    return s;
}

int sampleInterval(DeviceKind k, std::uint8_t modeByte) {
    bool coded = k.kind == tour::kFamilyTav5 || (k.kind == tour::kFamilyTav4 && k.variant == 3);
    if (!coded)
        return 20;
    static constexpr int kIntervals[] = {2, 5, 10, 20};
    return kIntervals[modeByte & 3];
}

int partialSeconds(DeviceKind k, const Record& r) {
    bool inByte2 = k.kind == tour::kFamilyTav5 || (k.kind == tour::kFamilyTav4 && k.variant == 1);
    return r.b[inByte2 ? 2 : 3];
}

PartialSamples partialSamples(int seconds, int interval) {
    PartialSamples p;
    if (seconds <= 0 || interval <= 0)
        return p;
    // Rounds up so that a remainder gets its own sample: 47 s at 20 s give 3 samples, the last of
    // 7 s.
    p.count = (seconds + interval - 1) / interval;
    p.lastSeconds = seconds % interval == 0 ? interval : seconds % interval;
    // Seconds beyond six intervals are dropped. The sixth sample is then no longer the remainder
    // and lasts a full interval.
    if (p.count > kSamplesPerRecord) {
        p.count = kSamplesPerRecord;
        p.lastSeconds = interval;
    }
    return p;
}

std::optional<int> modeIndex(DeviceKind k, std::uint8_t b) {
    if (k.kind == tour::kFamilyTav5) {
        static constexpr int kByNibble[] = {2, 3, 4, 1, 0};
        // The table has five entries; a high nibble of 5 or more would read past it.
        if (b >= 0x50)
            return std::nullopt;
        return kByNibble[b >> 4];
    }
    if (k.kind == tour::kFamilyTav4 && k.variant == 3) {
        // Bit 0x10 counts only when 0x20 is set, and 0x40 only when it is clear.
        if (b & 0x20)
            return (b & 0x10) ? 2 : 3;
        return (b & 0x40) ? 1 : 0;
    }
    return (b >> 4) & 3;
}

StartClock startClock(DeviceKind k, const Record& start) {
    auto field = [&](std::size_t i) {
        if (k.kind == tour::kFamilyTav5)
            return int(start.b[i]);
        auto v = fromBcd(start.b[i], 2);
        return v ? int(*v) : -1;
    };
    return {field(7), field(6), field(5), field(4)};
}

int startAltitude(const Record& start) {
    // The cast restores the sign, so 0xFFF6 is 10 m below zero.
    return static_cast<std::int16_t>(start.word(12));
}

int startPulse(DeviceKind k, const Record& start) {
    switch (k.kind) {
    case tour::kFamilyTav4:
        return start.word(14);
    case tour::kFamilyTav5:
        return start.b[14];
    default:
        return 0;
    }
}

} // namespace vd::device
