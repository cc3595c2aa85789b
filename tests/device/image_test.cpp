/*
 * Checks how a raw memory image is read: packed decimal numbers, device kind, header date,
 * lifetime counters, the bounds of the record area and the codes inside records. Images come from
 * ImageBuilder or from zero-filled buffers in which single words are set. The kind decides how the
 * same bytes are read, so several tests pass a different kind with unchanged data.
 */
#include <gtest/gtest.h>

#include "common/bcd.h"
#include "device/core/memory_image.h"
#include "device/core/records.h"
#include "image_builder.h"

using namespace vd;
using namespace vd::device;
using vd::device::test::ImageBuilder;

TEST(Bcd, ReadsAndWritesPackedDecimal) {
    EXPECT_EQ(fromBcd(0x2004, 4), 2004u);
    EXPECT_EQ(fromBcd(0x0931, 2), 31u); // only the asked digits
    // A hex digit above 9 makes the whole number invalid; it is not read as 10.
    EXPECT_FALSE(fromBcd(0x1A, 2));
    EXPECT_EQ(toBcd(2035, 4), 0x2035u);
    EXPECT_EQ(toBcd(7, 2), 0x07u);
}

TEST(Image, DetectsKindAndVariantInTableOrder) {
    struct Case {
        std::size_t size;
        std::uint16_t word128, word448;
        bool tav5Layout;
        DeviceKind window, tourWindow;
    };
    // The mark at word 448 is enough for kind 3, even without the layout flag. In the second row
    // that word is 0xFFFF, and an image of TAV5 size still counts as kind 3 although word 128
    // holds the mark of {1, 2}. detectKindForTour gets no flag and must reach the same result from
    // the image alone.
    const Case cases[] = {
        {kImageBytesTav5, 0, 0x4F42, false, {3, 0}, {3, 0}},
        {kImageBytesTav5, 0xB734, 0xFFFF, true, {3, 0}, {3, 0}},
        {kImageBytesSmall, 0xB723, 0, false, {2, 0}, {2, 0}},
        {kImageBytesSmall, 0xB734, 0, false, {1, 2}, {1, 2}},
        {kImageBytesSmall, 0xB735, 0, false, {1, 0}, {1, 0}},
        {kImageBytesPro, 0xC831, 0, false, {1, 3}, {1, 3}},
        {kImageBytesSmall, 0x1234, 0, false, {1, 1}, {1, 1}},
        // Erased record memory at word 448 of a TAV4 image is no TAV5 mark.
        {kImageBytesSmall, 0xB735, 0xFFFF, false, {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word128 << " " << c.word448);
        std::vector<std::uint8_t> image(c.size);
        setImageWord(image, 128, c.word128);
        setImageWord(image, 448, c.word448);
        DeviceKind w = detectKind(image, c.tav5Layout);
        DeviceKind t = detectKindForTour(image);
        EXPECT_EQ(w.kind, c.window.kind);
        EXPECT_EQ(w.variant, c.window.variant);
        EXPECT_EQ(t.kind, c.tourWindow.kind);
        EXPECT_EQ(t.variant, c.tourWindow.variant);
    }
}

TEST(Image, HeaderDateReplacesInvalidPartsAndWritesThemBack) {
    const DeviceDate ref{2009, 6, 17};
    ImageBuilder b({1, 0});
    // Year 2035 and day 0 are replaced from the reference date, while month 12 is valid and stays.
    // Each part is judged on its own, and the result is written back as packed decimal.
    b.setWord(0, 0x2035);
    b.setWord(1, 0x0012);
    b.setWord(2, 0x0000);
    DeviceDate d = deriveHeaderDate(b.bytes, {1, 0}, ref);
    EXPECT_EQ(d.year, 2009);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 17);
    EXPECT_EQ(imageWord(b.bytes, 0), 0x2009);
    EXPECT_EQ(imageWord(b.bytes, 1), 0x0012);
    EXPECT_EQ(imageWord(b.bytes, 2), 0x0017);

    b.setWord(1, 0x001A); // not a number
    EXPECT_EQ(deriveHeaderDate(b.bytes, {1, 0}, ref).month, 6);

    // ImageBuilder writes no header date for kind 3, so words 0..2 are zero and the reference date
    // comes through.
    ImageBuilder tav5({3, 0});
    DeviceDate t = deriveHeaderDate(tav5.bytes, {3, 0}, ref);
    EXPECT_EQ(t.year, 2009);
    EXPECT_EQ(t.day, 17);
}

TEST(Image, LifetimeCountersOfTheHeader) {
    ImageBuilder b({1, 2});
    b.setWord(139, 0);
    // Word 139 is the high half and word 140 the low half of the distance. 0x8000 in the low half
    // must give 32768, which fails if the word is read as signed. The climb of 60000 checks the
    // same for a single word.
    b.setWord(140, 0x8000);
    b.setWord(144, 60000);
    b.setByte(294, 0x12); // thousands 1, hundreds 2
    b.setByte(295, 0x34); // tens 3, units 4
    b.setByte(296, 0x56);
    b.setByte(297, 0x07);
    auto c = lifetimeCounters(b.bytes, {1, 2});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->distKm, 32768);
    EXPECT_EQ(c->climbM, 60000);
    EXPECT_EQ(c->runTimeS, 1234 * 3600 + 56 * 60 + 7);
    // The bytes are the same as above, so the missing result comes from the kind alone.
    EXPECT_FALSE(lifetimeCounters(b.bytes, {1, 3}));
    EXPECT_FALSE(lifetimeCounters(b.bytes, {3, 0}));
}

TEST(Image, RecordAreaStaysInsideTheImage) {
    ImageBuilder b({3, 0});
    b.setWord(9, 0xFFFA); // no whole record between this offset and the end
    EXPECT_TRUE(RecordRing(b.bytes, DeviceKind{3, 0}).empty());
    std::vector<std::uint8_t> small(kImageBytesSmall);
    setImageWord(small, 448, 0x4F42); // a TAV5 mark in a small image: the ring ends with it
    RecordArea a = recordArea(small, detectKind(small, false));
    // The area is counted in words, the image in bytes, hence the division by 2.
    EXPECT_LE(a.end, small.size() / 2);
    // A word index far behind the end reads as 0 instead of reaching outside the buffer.
    EXPECT_EQ(imageWord(small, 1u << 20), 0);
}

TEST(Records, SampleWordCodes) {
    struct Case {
        int altiCode, altiM;
    };
    // Up to 16 m a code stands for metres; beyond that the end values fit steps of 7 m: 16 + 15 *
    // 7 = 121 and -16 - 16 * 7 = -128. The codes are signed six-bit numbers, so -32 is the lowest.
    // Distance 63 fills its six bits and must not leak into the altitude.
    for (Case c : {Case{16, 16}, Case{31, 121}, Case{-16, -16}, Case{-32, -128}, Case{15, 15},
                   Case{-15, -15}, Case{0, 0}}) {
        SampleStep s = decodeSampleWord(test::sampleWord(63, c.altiCode, 0));
        EXPECT_EQ(s.altiM, c.altiM) << c.altiCode;
        EXPECT_EQ(s.dist10m, 63);
    }
    SampleStep s = decodeSampleWord(test::sampleWord(0, 0, -8));
    EXPECT_EQ(s.pulsCode, -8);
    // One code step is two beats for kind 1 and one beat for kind 3. Kind 2 gives no change,
    // whatever the code.
    EXPECT_EQ(pulsChangeOfCode(1, s.pulsCode), -16);
    EXPECT_EQ(pulsChangeOfCode(3, s.pulsCode), -8);
    EXPECT_EQ(pulsChangeOfCode(2, s.pulsCode), 0);
}

TEST(Records, PartialRecordSamples) {
    struct Case {
        int seconds, interval, count, last;
    };
    // A started interval counts as a sample: 45 s at 20 s gives 3 samples, the last of 5 s. A
    // record has room for 6 words, so 255 s at 2 s is capped at 6, and the last one then counts as
    // a full interval of 2 s, not as the odd second left over.
    for (Case c : {Case{40, 20, 2, 20}, Case{45, 20, 3, 5}, Case{0, 20, 0, 0}, Case{7, 5, 2, 2},
                   Case{255, 2, 6, 2}}) {
        PartialSamples p = partialSamples(c.seconds, c.interval);
        EXPECT_EQ(p.count, c.count) << c.seconds;
        EXPECT_EQ(p.lastSeconds, c.last) << c.seconds;
    }
}

TEST(Records, ModeAndInterval) {
    // The upper hex digit of the mode byte selects the mode and the low bits the interval. The
    // mapping depends on kind and variant: 0x30 is mode 3 for {1, 0} but 2 for {1, 3}.
    EXPECT_EQ(modeIndex({1, 0}, 0x30), 3);
    EXPECT_EQ(modeIndex({2, 0}, 0x60), 2);
    EXPECT_EQ(modeIndex({1, 3}, 0x30), 2);
    EXPECT_EQ(modeIndex({1, 3}, 0x20), 3);
    EXPECT_EQ(modeIndex({1, 3}, 0x40), 1);
    EXPECT_EQ(modeIndex({1, 3}, 0x00), 0);
    EXPECT_EQ(modeIndex({3, 0}, 0x00), 2);
    EXPECT_EQ(modeIndex({3, 0}, 0x20), 4);
    EXPECT_EQ(modeIndex({3, 0}, 0x40), 0);
    EXPECT_FALSE(modeIndex({3, 0}, 0x50));
    EXPECT_EQ(sampleInterval({3, 0}, 0x01), 5);
    EXPECT_EQ(sampleInterval({1, 3}, 0x02), 10);
    EXPECT_EQ(sampleInterval({1, 0}, 0x00), 20);
}
