/*
 * Builds small tours record by record in a synthetic memory image, decodes them and checks the
 * resulting tour data against hand-computed values. Most tests write a start record, sample
 * records, a partial record and an end record, keep the word index of the start record and pass it
 * to buildTourFromImage through the build helper. The raw-block tests cut the same records out of
 * the image and give them to decodeRawBlock instead. A record is 8 words (16 bytes) with six
 * samples, which is where the expected word and sample counts come from.
 */
#include <gtest/gtest.h>

#include "common/stamp.h"
#include "device/core/tour_decode.h"
#include "device/core/tour_from_image.h"
#include "image_builder.h"
#include "tour/derived/zones.h"

using namespace vd;
using namespace vd::device;
using vd::device::test::ImageBuilder;
using vd::device::test::sampleWord;

namespace {

// Keeps the decoded tour next to the build result, because buildTourFromImage fills the tour
// through a reference and reports the raw word count and the settings error separately.
struct Built {
    tour::TTourData tour;
    TourBuild build;
};

// Decodes with a fixed origin whose values come back in the tour: 910 as start distance, 90 as
// start descent and 3 as tour number. The reference date varies, since a start record holds only
// month and day.
Built build(const ImageBuilder& b, std::size_t firstWord, DeviceDate ref,
            tour::UserSettings user = {}) {
    Built r;
    TourOrigin origin{ref, 910, 3600, 100, 90, 3, "x.dat"};
    r.build = buildTourFromImage(b.bytes, firstWord, origin, user, tour::TUnits{}, r.tour);
    return r;
}

} // namespace

// The year is that of the reference date, or the year before if month and day would lie after it:
// 20 December seen from 5 January 2008 is in 2007, while 5 January itself stays in 2008. An
// impossible February day moves on into March, 30 February 2005 becoming 2 March, but in the 2010
// case no date results.
TEST(TourBuild, YearAndDateRules) {
    struct Case {
        int month, day;
        DeviceDate ref;
        int year, outMonth, outDay; // 0: no date
    };
    const Case cases[] = {
        {12, 20, {2008, 1, 5}, 2007, 12, 20}, {1, 5, {2008, 1, 5}, 2008, 1, 5},
        {2, 29, {2007, 12, 1}, 2007, 3, 1},   {2, 30, {2005, 12, 1}, 2005, 3, 2},
        {2, 30, {2010, 12, 1}, 0, 0, 0},      {2, 29, {2004, 12, 1}, 2004, 2, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref.year << "-" << c.month << "-" << c.day);
        ImageBuilder b({1, 0});
        std::size_t w = b.tour(c.month, c.day, 13, 45, 1, 0);
        Built r = build(b, w, c.ref);
        EXPECT_GT(r.build.rawWords, 0);
        // Without a date the records still decode, but both start fields are 0, the stamp flag is
        // clear and the samples carry no stamps.
        if (c.year == 0) {
            EXPECT_EQ(r.tour.RecStart, 0);
            EXPECT_EQ(r.tour.StartStamp, 0);
            EXPECT_EQ(r.tour.TourFlags & tour::kFlagStamps, 0u);
            EXPECT_EQ(r.tour.GetSample(0, 1)->Stamp, 0);
            continue;
        }
        EXPECT_EQ(r.tour.RecStart,
                  *encodeDate(c.year, c.outMonth, c.outDay) + *encodeTime(13, 45, 0));
        EXPECT_EQ(r.tour.StartStamp, encodeStamp(c.outDay, c.outMonth, c.year, 13, 45, 0));
        EXPECT_NE(r.tour.TourFlags & tour::kFlagStamps, 0u);
        EXPECT_EQ(r.tour.GetSample(0, 0)->Stamp, r.tour.StartStamp);
        EXPECT_EQ(r.tour.GetSample(0, 1)->Stamp, r.tour.StartStamp + 20);
    }
}

TEST(TourBuild, HeaderRiderAndCounters) {
    ImageBuilder b({1, 0});
    b.setWord(132, 171); // upper
    b.setWord(133, 99);  // lower
    std::size_t w = b.start(5, 1, 9, 0, 0x30, 420, 95);
    b.samples(1, sampleWord(10, 0, 0));
    b.partial(10, 0);
    b.end();
    tour::UserSettings user;
    user.Name = "Muster";
    user.Union = "RSV";
    user.BodyWeight = "82";
    // Not a number: the build reports a format error and falls back to 8, not to the 10 that
    // untouched settings give further down.
    user.MatWeight = "zehn";
    Built r = build(b, w, {2008, 6, 1}, user);
    // Four records of 8 words: start, one sample record, partial and end.
    EXPECT_EQ(r.build.rawWords, 4 * 8);
    EXPECT_TRUE(r.build.iniFormatError);
    EXPECT_EQ(r.tour.BodyWeight, 82);
    EXPECT_EQ(r.tour.MatWeight, 8);
    EXPECT_EQ(r.tour.Texts.Rider.Name, "Muster");
    EXPECT_EQ(r.tour.Texts.Rider.Club, "RSV");
    EXPECT_EQ(r.tour.PulsOtg, 171);
    EXPECT_EQ(r.tour.PulsUtg, 99);
    EXPECT_EQ(r.tour.DeviceType, 1);
    EXPECT_EQ(r.tour.RecMode, 3);
    EXPECT_EQ(r.tour.TourNumber, 3);
    EXPECT_EQ(r.tour.StartDist, 910);
    EXPECT_EQ(r.tour.StartDownAlti, 90);
    EXPECT_EQ(r.tour.FileVersion, 0);
    EXPECT_FALSE(r.tour.Saved);
    // The start record supplies sample 0 and the sample record six more; a partial record of 0 s
    // adds none. Six samples of 10 units give the distance of 60.
    EXPECT_EQ(r.tour.SampleCount(0), 7);
    EXPECT_EQ(r.tour.GetSample(0, 0)->Alti, 420);
    EXPECT_EQ(r.tour.GetSample(0, 0)->Puls, 95);
    EXPECT_EQ(r.tour.slot(0).TotalDist, 60);

    ImageBuilder v1({1, 1}); // no pulse limits in this header; defaults stay
    w = v1.tour(5, 1, 9, 0, 1, 0);
    r = build(v1, w, {2008, 6, 1});
    EXPECT_FALSE(r.build.iniFormatError);
    EXPECT_EQ(r.tour.PulsOtg, 150);
    EXPECT_EQ(r.tour.MatWeight, 10);
}

TEST(TourBuild, SamplesPulseTemperatureAndCadence) {
    ImageBuilder b({1, 0});
    std::size_t w = b.start(5, 1, 9, 0, 0, 100, 20);
    // Altitude steps up to 16 count 1 m each and those beyond it 7 m: 31 gives 16 + 15 * 7 = 121,
    // so 100 becomes 221, and -32 gives -16 - 16 * 7 = -128, so 221 becomes 93. The codes 16 and
    // -16 sit on the boundary and stay single metres.
    b.samples(12, 60, 0,
              {sampleWord(1, 31, -8), sampleWord(1, -32, -8), sampleWord(0, 16, 0),
               sampleWord(0, -16, 7), 0, 0});
    b.samples(18, 72, 0, {0, 0, 0, 0, 0, 0});
    b.partial(30, 45, {sampleWord(2, 0, 0), 0, sampleWord(1, 0, 0)});
    b.end();
    Built r = build(b, w, {2008, 6, 1});
    EXPECT_EQ(r.build.rawWords, 5 * 8);
    auto s = [&](int i) { return *r.tour.GetSample(0, i); };
    ASSERT_EQ(r.tour.SampleCount(0), 1 + 12 + 3);
    EXPECT_EQ(s(1).Alti, 221);
    // Pulse steps count 2 bpm on this kind: 20 - 2 * 8 = 4.
    EXPECT_EQ(s(1).Puls, 4);
    EXPECT_EQ(s(2).Alti, 93);
    EXPECT_EQ(s(2).Puls, 0); // never below 0
    EXPECT_EQ(s(3).Alti, 109);
    EXPECT_EQ(s(4).Alti, 93);
    // The pulse held at 0 is the base for later steps: 0 + 2 * 7 = 14. Carrying on from the
    // unclamped -12 would give 2.
    EXPECT_EQ(s(4).Puls, 14);
    // Temperature 12 -> 18 and cadence 60 -> 72 in sixths; towards a partial record only the
    // temperature moves.
    EXPECT_EQ(s(1).Temp, 12);
    EXPECT_EQ(s(2).Temp, 13);
    EXPECT_EQ(s(6).Temp, 17);
    EXPECT_EQ(s(6).Cad, 70);
    EXPECT_EQ(s(7).Temp, 18);
    EXPECT_EQ(s(8).Temp, 20);
    EXPECT_EQ(s(8).Cad, 72);
    EXPECT_EQ(s(13).Temp, 30);
    EXPECT_EQ(s(13).Cad, 72);
    EXPECT_EQ(s(13).Time, 12 * 20 + 20);
    // A partial record of 45 s has two whole 20 s samples and a last one of 5 s, ending at 260,
    // 280 and 285 s.
    EXPECT_EQ(s(15).Time, 12 * 20 + 45);
    EXPECT_EQ(r.tour.slot(0).TotalTime, 285);
}

TEST(TourBuild, MarksAndTav5Mode) {
    ImageBuilder b({3, 0});
    std::size_t w = b.start(5, 1, 9, 0, 0x11, 300, 120); // 5 s, mode 3
    b.samples(1, sampleWord(1, 0, 0));
    for (int i = 0; i < 2; ++i)
        b.samples(20, 80, 0, {sampleWord(1, 0, 0), 0, 0, 0, 0, 0});
    b.samples(20, 80, 0, {0, 0, 0, 0, 0, 0});
    b.samples(20, 80, 10, {0, 0, 0, 0, 0, 0}); // starts at 120 s
    b.samples(20, 80, 31, {0, 0, 0, 0, 0, 0}); // 150 s: 181 s lies beyond its samples
    b.partial(20, 10);
    b.end();
    // This kind keeps the pulse limits as single header bytes, lower first; the {1, 0} header has
    // them as words with the upper one first.
    b.setByte(28, 100);
    b.setByte(29, 160);
    Built r = build(b, w, {2008, 6, 1});
    EXPECT_EQ(r.tour.RecMode, 3);
    EXPECT_EQ(r.tour.PulsUtg, 100);
    EXPECT_EQ(r.tour.PulsOtg, 160);
    // Records last 6 * 5 = 30 s here. Offset 10 in the record that starts at 120 s gives the mark
    // at 130 s; offset 31 is past the 30 s of its record, so it yields no mark.
    ASSERT_EQ(r.tour.Marks.size(), 1u);
    const tour::TTourSample& m = r.tour.Marks[0];
    EXPECT_EQ(m.Time, 130);
    EXPECT_EQ(m.Name, "Marke1");
    // The stamp is the beginning of the sample that holds the mark: 130 s closes the sample from
    // 125 to 130 s.
    EXPECT_EQ(m.Stamp, r.tour.StartStamp + 125);
}

TEST(TourBuild, MarkOffsetSevenAtFiveSeconds) {
    // The fourth record of a 5 s tour starts at 90 s; offset 7 marks the sample ending at 100 s.
    ImageBuilder m({3, 0});
    const std::size_t w = m.start(5, 1, 9, 0, 0x01);
    for (int i = 0; i < 3; ++i)
        m.samples(20, 80, 0, {0, 0, 0, 0, 0, 0});
    m.samples(20, 80, 7, {0, 0, 0, 0, 0, 0}); // 90 s .. 120 s
    m.partial(20, 10);
    m.end();
    Built r = build(m, w, {2008, 6, 1});
    ASSERT_EQ(r.tour.Marks.size(), 1u);
    // The mark time keeps the exact second, 90 + 7 = 97, while the stamp falls back to 95 s, where
    // the sample ending at 100 s begins.
    EXPECT_EQ(r.tour.Marks[0].Time, 97);
    EXPECT_EQ(r.tour.Marks[0].Stamp, r.tour.StartStamp + 95);
}

TEST(TourBuild, DeviceMarksCarryTheirRecoveryPulse) {
    // A TAV5 tour at 20 s whose pulse rises by 1 bpm per sample from 100; marks at 25 s and
    // 130 s lie between samples. A device mark takes the values at its own time and the
    // heart rate 180 s later, like a mark read from a file.
    struct Case {
        int markOffset, recordIndex;
        int time;
        float puls, recPuls;
    };
    const Case cases[] = {
        {25, 0, 25, 101.25f, 110.25f}, // first record starts at 0 s
        {10, 1, 130, 106.5f, 115.5f},  // second record starts at 120 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ImageBuilder b({3, 0});
        const std::size_t w = b.start(5, 1, 9, 0, 0x03, 300, 100); // 20 s
        const std::uint16_t up = sampleWord(1, 0, 1);
        // Four records of 120 s plus 20 s keep the pulse rising up to 500 s, so the recovery value
        // of either mark still lies inside the tour.
        for (int i = 0; i < 4; ++i)
            b.samples(20, 80, i == c.recordIndex ? c.markOffset : 0, {up, up, up, up, up, up});
        b.partial(20, 20, {up, 0, 0, 0, 0, 0});
        b.end();
        Built r = build(b, w, {2008, 6, 1});
        ASSERT_GT(r.build.rawWords, 0);
        ASSERT_EQ(r.tour.Marks.size(), 1u);
        const tour::TTourSample& m = r.tour.Marks[0];
        EXPECT_EQ(m.Time, c.time);
        EXPECT_FLOAT_EQ(m.Puls, c.puls);
        EXPECT_FLOAT_EQ(m.RecPuls, c.recPuls);
        EXPECT_EQ(m.Name, "Marke1");
    }
}

TEST(TourBuild, CaloriesOfATav4Pro) {
    ImageBuilder b({1, 3});
    // The {1, 3} kind has its pulse limits at these high word indexes; the {1, 0} header has them
    // at words 132 and 133.
    b.setWord(32781, 165);
    b.setWord(32782, 105);
    std::size_t w = b.start(5, 1, 9, 0, 0x23);
    b.samples(1, sampleWord(3, 0, 0));
    b.partial(20, 0);
    // Calories come in two parts, thousands and three decimal digits held as hex nibbles: 2 * 1000
    // + 345 = 2345. Taken as a plain number, 0x0345 would be 837.
    b.end(2, 0x0345);
    Built r = build(b, w, {2008, 6, 1});
    EXPECT_EQ(r.tour.slot(0).Calories, 2345);
    EXPECT_EQ(r.tour.PulsOtg, 165);
    EXPECT_EQ(r.tour.PulsUtg, 105);
    EXPECT_EQ(r.tour.RecMode, 3);
    EXPECT_EQ(r.tour.GetSample(0, 1)->Time, 20);
}

TEST(TourBuild, TourAcrossTheEndOfTheRingDecodesFully) {
    ImageBuilder b({1, 0});
    // Only two records fit before the ring ends, so the other five of the seven are read from its
    // beginning. The word count must cover both pieces.
    b.atRecordFromEnd(2);
    const std::size_t w = b.tour(1, 4, 8, 0, 4, 20);
    Built r = build(b, w, {2008, 1, 5});
    EXPECT_EQ(r.build.rawWords, 7 * 8);
    EXPECT_EQ(r.tour.SampleCount(0), 1 + 24 + 1);
    EXPECT_EQ(r.tour.slot(0).TotalDist, 250);
}

TEST(TourBuild, UndecodableTours) {
    ImageBuilder b({1, 0});
    const std::size_t start = b.start(5, 1, 9, 0, 0x10);
    b.samples(1, sampleWord(1, 0, 0));
    b.start(5, 1, 10, 0); // a start record before the partial record
    Built r = build(b, start, {2008, 6, 1});
    // -1 marks failure. The recording mode stays 0, yet samples read before the unexpected record
    // are kept, so callers must test rawWords and not the sample count.
    EXPECT_EQ(r.build.rawWords, -1);
    EXPECT_EQ(r.tour.RecMode, 0);
    EXPECT_EQ(r.tour.SampleCount(0), 7); // what was decoded stays

    ImageBuilder noEnd({1, 0});
    const std::size_t w = noEnd.start(5, 1, 9, 0);
    noEnd.samples(1, sampleWord(1, 0, 0));
    noEnd.partial(20, 20);
    EXPECT_EQ(build(noEnd, w, {2008, 6, 1}).build.rawWords, -1);

    // Not a start record, and a word outside the ring.
    EXPECT_EQ(build(noEnd, w + 8, {2008, 6, 1}).build.rawWords, -1);
    EXPECT_EQ(build(noEnd, 1u << 30, {2008, 6, 1}).build.rawWords, -1);
}

TEST(TourBuild, RawBlockOfAVersionZeroFile) {
    ImageBuilder b({1, 0});
    const std::size_t w = b.tour(5, 1, 9, 0, 2, 40);
    // The first word is a word index, hence the factor 2 for bytes. The block covers exactly five
    // records: start, two sample records, partial and end.
    std::vector<std::uint8_t> block(b.bytes.begin() + std::ptrdiff_t(2 * w),
                                    b.bytes.begin() + std::ptrdiff_t(2 * (w + 5 * 8)));
    tour::TTourData t;
    t.DeviceType = 1;
    t.DeviceVariant = 0;
    // encodeStamp takes the day first, so this is 1 May, matching the month-first arguments of
    // tour above. The decoder counts sample stamps from this value: the last sample is at 2 * 120
    // + 40 = 280 s.
    t.StartStamp = encodeStamp(1, 5, 2008, 9, 0, 0);
    EXPECT_EQ(decodeRawBlock(t, block, tour::TUnits{}), Status::Ok);
    EXPECT_EQ(t.SampleCount(0), 1 + 12 + 2);
    EXPECT_EQ(t.GetSample(0, 14)->Stamp, t.StartStamp + 280);

    tour::TTourData cut;
    cut.DeviceType = 1;
    // Three records leave the start and both sample records but cut off the partial and end
    // records, so the block counts as damaged.
    block.resize(3 * 16);
    EXPECT_EQ(decodeRawBlock(cut, block, tour::TUnits{}), Status::Damaged);
    cut.DeviceType = 4;
    EXPECT_EQ(decodeRawBlock(cut, block, tour::TUnits{}), Status::Unsupported);
}

// Tours read from a memory image and from a version-zero file's raw block carry their zone
// times, as tours read from tour files do.
TEST(TourBuild, ZoneTimesOfDecodedTours) {
    ImageBuilder b({1, 0});
    const std::size_t w = b.tour(5, 1, 9, 0, 2, 40, sampleWord(10, 4, 0));
    Built r = build(b, w, {2008, 6, 1});
    ASSERT_GT(r.build.rawWords, 0);
    // Copied by value, because RecomputeZone overwrites the zone times in the tour and the
    // comparison needs the ones from decoding.
    const tour::TZoneTimes decoded = r.tour.slot(0).Zone;
    EXPECT_GT(decoded.In + decoded.Above + decoded.Below, 0);
    tour::RecomputeZone(r.tour, 0);
    EXPECT_EQ(decoded.In, r.tour.slot(0).Zone.In);
    EXPECT_EQ(decoded.Above, r.tour.slot(0).Zone.Above);
    EXPECT_EQ(decoded.Below, r.tour.slot(0).Zone.Below);

    std::vector<std::uint8_t> block(b.bytes.begin() + std::ptrdiff_t(2 * w),
                                    b.bytes.begin() + std::ptrdiff_t(2 * (w + 5 * 8)));
    tour::TTourData t;
    t.DeviceType = 1;
    ASSERT_EQ(decodeRawBlock(t, block, tour::TUnits{}), Status::Ok);
    // Only the sums are compared: the block has no header with pulse limits, so the split between
    // the zones may differ, but the total time may not.
    EXPECT_EQ(t.slot(0).Zone.In + t.slot(0).Zone.Above + t.slot(0).Zone.Below,
              decoded.In + decoded.Above + decoded.Below);
}
