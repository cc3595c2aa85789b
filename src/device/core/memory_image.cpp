/*
 * Interprets a device's memory image: which device it came from, where its records lie, and the
 * date, counters and pulse limits in its header. The identification words give a kind and variant
 * first, and the other header functions take that pair to choose their offsets. Header reads go
 * through imageWord and imageByte, so a short image yields zeros instead of an error. Only
 * setImageWord changes an image, and deriveHeaderDate uses it to store replaced date parts.
 */
#include "device/core/memory_image.h"

#include <algorithm>

#include "common/bcd.h"
#include "common/bytes.h"
#include "tour/device_codes.h"

namespace vd::device {

namespace {
constexpr std::size_t kWordId = 128;
constexpr std::size_t kWordTav5Id = 448;
constexpr std::uint16_t kTav5Id = 0x4F42;
// Both ends count words, not bytes: 16384 words are 32768 bytes.
constexpr std::size_t kTav4RecordEnd = 16384;
constexpr std::size_t kLongRecordEnd = 32768;
constexpr std::size_t kVxCounters = 256; // byte offset of the VX414M bike counters

// A value that is not BCD counts as 0, so one bad byte does not discard the other counters.
unsigned bcdOrZero(std::uint32_t v, int digits) {
    return fromBcd(v, digits).value_or(0);
}

// An unknown word gives TAV4 variant 1, and so does an image too short to hold word 128, since it
// reads as 0.
DeviceKind detectById(ImageView image) {
    switch (imageWord(image, kWordId)) {
    case 0xB723:
        return {tour::kFamilyVx414, 0};
    case 0xB734:
        return {tour::kFamilyTav4, 2};
    case 0xB735:
        return {tour::kFamilyTav4, 0};
    case 0xC831:
        return {tour::kFamilyTav4, 3};
    default:
        return {tour::kFamilyTav4, 1};
    }
}
} // namespace

std::uint16_t imageWord(ImageView image, std::size_t word) {
    // Comparing with the word count keeps 2 * word from overflowing on a huge index. An odd last
    // byte is no word: 5 bytes hold words 0 and 1.
    if (word >= image.size() / 2)
        return 0;
    ByteReader r(image.subspan(2 * word, 2));
    return r.u16le();
}

std::uint8_t imageByte(ImageView image, std::size_t byte) {
    return byte < image.size() ? image[byte] : 0;
}

void setImageWord(std::vector<std::uint8_t>& image, std::size_t word, std::uint16_t value) {
    if (word >= image.size() / 2)
        return;
    putU16le(image.data() + 2 * word, value);
}

std::uint16_t wordSum(ImageView image) {
    ByteReader r(image);
    std::uint16_t sum = 0;
    while (r.remaining() >= 2)
        sum = std::uint16_t(sum + r.u16le());
    return sum;
}

DeviceKind detectKind(ImageView image, bool fromTav5Layout) {
    std::uint16_t id5 = imageWord(image, kWordTav5Id);
    // Word 448 is tested first; word 128 decides only when this one does not mark a TAV5.
    if (id5 == kTav5Id || (id5 == 0xFFFF && fromTav5Layout))
        return {tour::kFamilyTav5, 0};
    return detectById(image);
}

DeviceKind detectKindForTour(ImageView image) {
    return detectKind(image, image.size() == kImageBytesTav5);
}

const char* kindName(int kind) {
    switch (kind) {
    case tour::kFamilyTav4:
        return "TAV4(Pro)/4000";
    case tour::kFamilyVx414:
        return "VX414M";
    case tour::kFamilyTav5:
        return "TAV5";
    default:
        return "None";
    }
}

const char* versionText(DeviceKind k) {
    switch (k.kind) {
    case tour::kFamilyTav5:
        return "437-Version 1.0 H5";
    case tour::kFamilyVx414:
        return "Version 0.0";
    case tour::kFamilyTav4:
        switch (k.variant) {
        case 0:
            return "315-Version 0.0";
        case 2:
            return "315-Version 1.0 Imp";
        case 3:
            return "437-Version 1.0 Pro";
        default:
            return "325-Version 0.0";
        }
    default:
        return "";
    }
}

RecordArea recordArea(ImageView image, DeviceKind k) {
    RecordArea a;
    switch (k.kind) {
    case tour::kFamilyTav4:
        // Word indexes: the 160 of variant 3 is byte 320.
        a.first = k.variant == 1 ? 144 : k.variant == 3 ? 160 : 152;
        a.end = k.variant == 3 ? kLongRecordEnd : kTav4RecordEnd;
        break;
    case tour::kFamilyVx414:
        a = {152, kTav4RecordEnd};
        break;
    case tour::kFamilyTav5:
        // Word 9 holds a byte offset, so it is halved: 1024 becomes word 512.
        a = {std::size_t(imageWord(image, 9) / 2), kLongRecordEnd};
        break;
    default:
        return {};
    }
    a.end = std::min(a.end, image.size() / 2);
    if (a.first >= a.end)
        return {};
    return a;
}

DeviceDate deriveHeaderDate(std::vector<std::uint8_t>& image, DeviceKind k, const DeviceDate& ref) {
    if (k.kind == tour::kFamilyTav5)
        return ref;
    struct Part {
        std::size_t word;
        int digits, low, high;
        int DeviceDate::*field;
    };
    // The digit count also limits the word's width. For the year the shift is by 16 bits, which is
    // valid because the word is promoted to int, and gives 0.
    static constexpr Part parts[] = {
        {0, 4, 1998, 2020, &DeviceDate::year},
        {1, 2, 1, 12, &DeviceDate::month},
        {2, 2, 1, 31, &DeviceDate::day},
    };
    DeviceDate d;
    // Each part is judged alone: year 2031, month 5, day 12 with a reference of 2012-06-03 gives
    // 2012-05-12, and word 0 becomes 0x2012.
    for (const Part& p : parts) {
        auto v = fromBcd(imageWord(image, p.word), p.digits);
        // A word with more digits than the part has (0x0112 as a month) is not a valid part.
        bool ok = v && imageWord(image, p.word) >> (4 * p.digits) == 0 && int(*v) >= p.low &&
                  int(*v) <= p.high;
        if (ok) {
            d.*p.field = int(*v);
        } else {
            d.*p.field = ref.*p.field;
            setImageWord(image, p.word, std::uint16_t(toBcd(unsigned(ref.*p.field), p.digits)));
        }
    }
    return d;
}

std::optional<LifetimeCounters> lifetimeCounters(ImageView image, DeviceKind k) {
    LifetimeCounters c;
    if (k.kind == tour::kFamilyTav4 && k.variant <= 2) {
        c.distKm = (long long)imageWord(image, 139) << 16 | imageWord(image, 140);
        c.climbM = imageWord(image, 144);
        c.descentM = imageWord(image, 145);
        // Two BCD digits per byte: 0x12 and 0x34 give 12 * 100 + 34 = 1234 hours.
        long long hours =
            bcdOrZero(imageByte(image, 294), 2) * 100 + bcdOrZero(imageByte(image, 295), 2);
        c.runTimeS = hours * 3600 + bcdOrZero(imageByte(image, 296), 2) * 60 +
                     bcdOrZero(imageByte(image, 297), 2);
        return c;
    }
    if (k.kind == tour::kFamilyVx414) {
        // This kind gets no descent, so descentM stays 0. The hours can take 24 bits, so the
        // seconds are computed as long long.
        for (int bike = 0; bike < 2; ++bike) {
            BikeCounters b = vx414Bike(image, bike);
            c.distKm += b.distKm;
            c.climbM += b.climbM;
            c.runTimeS += b.hours * 3600LL + b.minutes * 60 + b.seconds;
        }
        return c;
    }
    return std::nullopt;
}

BikeCounters vx414Bike(ImageView image, int bike) {
    const std::size_t o = kVxCounters;
    const std::size_t w = 2 * std::size_t(bike); // bike 2 lies two bytes further
    BikeCounters b;
    // Byte offsets are halved for imageWord: for bike 1 the high half is (256 + 34) / 2 = word
    // 145, the low half word 147.
    b.distKm =
        (long long)imageWord(image, (o + 32 + w) / 2) << 16 | imageWord(image, (o + 36 + w) / 2);
    b.seconds = imageByte(image, o + 40 + w);
    b.minutes = imageByte(image, o + 41 + w);
    // Binary, unlike the BCD hours of the TAV4 line: bytes 45, 44 and 16 holding 16, 2 and 0 give
    // 16 + 512 = 528.
    b.hours = imageByte(image, o + 45 + w) + 256 * imageByte(image, o + 44 + w) +
              65536 * imageByte(image, o + 16 + w);
    b.climbM = imageWord(image, (o + 24 + w) / 2);
    return b;
}

std::optional<PulseLimits> headerPulseLimits(ImageView image, DeviceKind k) {
    if (k.kind == tour::kFamilyTav5)
        return PulseLimits{imageByte(image, 28), imageByte(image, 29)};
    if (k.kind != tour::kFamilyTav4 || k.variant == 1)
        return std::nullopt;
    // The upper limit is stored before the lower one, hence the descending indexes. Word 32781 is
    // byte 65562, past the 65536 bytes of record memory, so an image without the tail gives 0 for
    // both.
    if (k.variant == 3)
        return PulseLimits{imageWord(image, 32782), imageWord(image, 32781)};
    return PulseLimits{imageWord(image, 133), imageWord(image, 132)};
}

} // namespace vd::device
