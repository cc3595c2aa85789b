/*
 * Checks that tours survive the way to their file format and back, and that older, foreign, cut or
 * damaged files load as far as they can. Most tests build a file as a string in memory, either by
 * serialising a tour from sampleTour or by hand with v3File, v0File and vxFile, and pass it
 * through load into a TTourData. They then compare the status, header, samples and marks. The
 * tests at the end go through real files, in a directory that is made and removed around each
 * test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/bytes.h"
#include "common/file_io.h"
#include "common/stamp.h"
#include "shell/core/settings.h"
#include "tour/derived/calculate.h"
#include "tour/device_codes.h"
#include "tour/files/load_common.h"
#include "tour/files/tour_file.h"
#include "support/scratch_dir.h"

using namespace vd;
using namespace vd::tour;

namespace {

const TUnits kUnits;

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// loadTourFile can also be called with a path, so the string is turned into bytes first to have it
// read as file contents.
Status load(const std::string& file, TTourData& t, const LoadContext& ctx = {kUnits}) {
    return loadTourFile(bytesOf(file), t, ctx);
}

// A small evaluated tour: five samples 20 s apart, two marks.
TTourData sampleTour(std::uint32_t flags) {
    TTourData t;
    t.DeviceType = kFamilyTav4;
    t.DeviceVariant = 3;
    t.RecMode = 3;
    t.TourFlags = flags;
    t.RecStart = *encodeDate(2008, 3, 5) + *encodeTime(14, 7, 0);
    // The flag decides more than the stamps: with kFlagStamps alone the tour is written as version
    // 3, with no flags as version 1 and with all stamps 0. Tests pick the file version this way.
    t.StartStamp = flags & kFlagStamps ? encodeStamp(5, 3, 2008, 14, 7, 0) : 0;
    t.Texts.Title = "Über Land";
    t.Texts.Destination = "Köln";
    t.Texts.Note = {"erste Zeile", "", "dritte"};
    t.Texts.Rider = {"Schäfer", "Anna", "03.04.1980", "RSC", "MTB"};
    t.BodyWeight = 61;
    t.MatWeight = 12;
    t.PulsOtg = 171;
    t.PulsUtg = 122;
    t.StartDist = 812;
    const float alti[] = {300, 305.7f, kNoValue, 298, -12};
    const float puls[] = {101, 140, 150, kNoValue, 133};
    const float cad[] = {70, 80, kNoValue, 91, 60};
    for (int i = 0; i < 5; ++i) {
        TTourSample s = NewSample(kFirstDataRow + i);
        s.Time = i * 20;
        s.Dist = i * 11;
        s.Stamp = flags & kFlagStamps ? t.StartStamp + s.Time : 0;
        s.Alti = alti[i];
        s.Puls = puls[i];
        s.Cad = cad[i];
        s.Temp = float(10 - i);
        t.AddSample(0, s);
    }
    CalculateValues(t, 0, cvAll, kUnits);
    // Set after CalculateValues, so the tests find 77 whatever the calculation left there.
    t.Slots[0].Calories = 77;
    // These times fall exactly on samples 1 and 3.
    for (int time : {20, 60}) {
        auto m = t.SampleAt(0, false, time);
        m->Name = "Marke " + std::to_string(time);
        t.AddMark(*m);
    }
    return t;
}

std::string fileText(const TTourData& t) { return TourFileBytes(t, DefaultPulsMarkIndex(t)); }

} // namespace

TEST(TourFile, Version3RoundTripKeepsTheRecordAndTheBytes) {
    const TTourData orig = sampleTour(kFlagStamps);
    const std::string bytes = fileText(orig);
    TTourData back;
    ASSERT_EQ(load(bytes, back), Status::Ok);

    EXPECT_EQ(back.FileVersion, 3);
    EXPECT_EQ(back.DeviceType, orig.DeviceType);
    EXPECT_EQ(back.RecMode, 3);
    EXPECT_EQ(back.TourFlags, kFlagStamps);
    EXPECT_EQ(back.StartStamp, orig.StartStamp);
    EXPECT_EQ(back.RecStart, orig.RecStart);
    EXPECT_EQ(back.Texts.Title, "Über Land");
    EXPECT_EQ(back.Texts.StartPlace, " "); // empty titles travel as one blank
    EXPECT_EQ(back.Texts.Note, orig.Texts.Note);
    EXPECT_EQ(back.Texts.Rider.Name, "Schäfer");
    EXPECT_EQ(back.BodyWeight, 61);
    EXPECT_EQ(back.MatWeight, 12);
    EXPECT_EQ(back.PulsOtg, 171);
    EXPECT_EQ(back.StartDist, 812);
    EXPECT_EQ(back.Slots[0].Calories, 77);
    ASSERT_EQ(back.SampleCount(0), 5);
    for (int i = 0; i < 5; ++i) {
        const auto& a = orig.Slots[0].Samples[i];
        const auto& b = back.Slots[0].Samples[i];
        EXPECT_EQ(b.Stamp, a.Stamp);
        EXPECT_EQ(b.Time, a.Time);
        EXPECT_EQ(b.Dist, a.Dist);
    }
    // Whole numbers on disk, the file's marks for missing values.
    EXPECT_EQ(back.Slots[0].Samples[1].Alti, 305);
    // A missing altitude comes back as 32767, the top of a signed 16-bit number, and a missing
    // heart rate as 255, the top of a byte. The 305.7 above lost its fraction and was not rounded
    // to 306.
    EXPECT_EQ(back.Slots[0].Samples[2].Alti, 32767);
    EXPECT_EQ(back.Slots[0].Samples[3].Puls, 255);
    EXPECT_EQ(back.Slots[0].Samples[4].Alti, -12);
    ASSERT_EQ(back.Marks.size(), 2u);
    EXPECT_EQ(back.Marks[1].Name, "Marke 60");
    EXPECT_EQ(back.Marks[1].Time, 60);
    EXPECT_EQ(back.Marks[1].Stamp, orig.Marks[1].Stamp);

    // From here the loaded tour is the reference, not orig: the first pass has already dropped
    // fractions and replaced missing values, and a further pass must change nothing more.
    EXPECT_EQ(fileText(back), fileText(TTourData(back))); // stable
    TTourData again;
    ASSERT_EQ(load(fileText(back), again), Status::Ok);
    EXPECT_EQ(fileText(again), fileText(back));
}

TEST(TourFile, WritesTheHeaderLinesAsTheFormatFixes) {
    TTourData t = sampleTour(0);
    t.Texts.Note.clear();
    const std::string f = fileText(t);
    // Ü and ö are single Windows-1252 bytes, the empty start place is one blank, and the closing 0
    // is the number of note lines, which is why the note is cleared first.
    const std::string head = "Velodat - Tour\n1\n1\n3\n\xDC" "ber Land\n \nK\xF6ln\n05.03.2008\n14:07\n0\n";
    ASSERT_EQ(f.substr(0, head.size()), head);
    EXPECT_NE(f.find("\nReserve\n77\nReserve\n"), std::string::npos); // A14 of version 1, A15
    // The search covers the whole file, sample records included, so a value in sampleTour that is
    // stored as the byte 13 would trip it too.
    EXPECT_EQ(f.find('\r'), std::string::npos);
}

TEST(TourFile, Version1GainsStampsAndSavesAsVersion3) {
    TTourData v1;
    ASSERT_EQ(load(fileText(sampleTour(0)), v1), Status::Ok);
    EXPECT_EQ(v1.FileVersion, 1);
    EXPECT_EQ(v1.TourFlags, kFlagStamps);
    EXPECT_EQ(v1.StartStamp, encodeStamp(5, 3, 2008, 14, 7, 0));
    // Sample 3 lies 3 * 20 = 60 s after the start; version 1 holds no stamps, so loading derives
    // them from the start date and time.
    EXPECT_EQ(v1.Slots[0].Samples[3].Stamp, v1.StartStamp + 60);
    EXPECT_EQ(fileText(v1).substr(0, 17), "Velodat - Tour\n3\n");

    // A cut, edited or appended tour has no valid clock: no stamps.
    for (std::uint32_t bit : {kFlagDeleted, kFlagEdited, kFlagAppended}) {
        TTourData cut;
        ASSERT_EQ(load(fileText(sampleTour(bit)), cut), Status::Ok);
        EXPECT_EQ(cut.TourFlags, bit);
        EXPECT_EQ(cut.StartStamp, 0);
        // Sample 3 has a time of 60 s, so a stamp built from start 0 plus time would show up here.
        EXPECT_EQ(cut.Slots[0].Samples[3].Stamp, 0);
    }
}

TEST(TourFile, ComparisonStateNeverComesFromAFile) {
    TTourData t = sampleTour(kFlagStamps | kFlagCompare);
    const std::string f = fileText(t);
    // 1073741824 is bit 30, kFlagStamps alone: the comparison bit was dropped on writing.
    EXPECT_NE(f.find("\n1073741824\n"), std::string::npos);
    // A file written elsewhere with the bit set loads without it.
    std::string withBit = f;
    // The flags are a signed decimal number, so bits 30 and 31 together read -1073741824. The 12
    // replaced characters are the ten digits and the line feeds on both sides, which keep the
    // match to a whole line.
    withBit.replace(withBit.find("\n1073741824\n"), 12, "\n-1073741824\n");
    TTourData back;
    ASSERT_EQ(load(withBit, back), Status::Ok);
    EXPECT_FALSE(back.comparing());
    EXPECT_TRUE(back.TourFlags & kFlagStamps);
}

namespace {

// One sample as the file holds it: time in seconds, cadence as a raw byte where 255 means no
// value, temperature as a signed byte.
struct Rec {
    int time;
    int cad;
    int temp;
};

// A version-3 file with the given records; device family and variant as given.
std::string v3File(const std::vector<Rec>& recs, int deviceType = 1, int count = -1) {
    std::string f = "Velodat - Tour\n3\n" + std::to_string(deviceType) + "\n0\nT\n \n \n01.06.2008\n10:00\n0\n";
    for (int i = 0; i < 10; ++i) f += "0\n";
    // 1073741824 is the flag word with kFlagStamps set. The number after it is the base to which
    // the records below add their time, so both places have to change together.
    f += "-1\n2\n1073741824\n1212314400\nReserve\n";
    for (int i = 0; i < 5; ++i) f += "Reserve\n";
    f += "N\nF\n01.01.1970\nC\n75\n150\n110\nM\n8\n0\n0\n0\n0\n";
    for (int i = 0; i < 10; ++i) f += "Reserve\n";
    // A count of -1 means the true number of records; another value lets a test promise more than
    // follows.
    f += std::to_string(count < 0 ? int(recs.size()) : count) + "\n";
    for (const Rec& r : recs) {
        appendU32le(f, 1212314400u + r.time);
        // Records are 20 bytes, little-endian, with nothing between them. A negative time is
        // stored as its two's complement bits, which is how the tests plant an impossible one.
        appendU32le(f, std::uint32_t(r.time));
        appendU32le(f, std::uint32_t(r.time / 2));
        appendU16le(f, 100);
        f += char(120);
        f += char(std::uint8_t(r.cad));
        f += char(std::int8_t(r.temp));
        f.append(3, '\0');
    }
    // The line feed closes the sample block and the 0 is the number of marks. Tests that need
    // marks cut off these last two bytes and append their own count and list, so the ending must
    // stay as it is.
    return f + "\n0\n";
}

} // namespace

TEST(TourFile, CadenceGapsAreInterpolatedOverTime) {
    // Record 0 opens the first gap even without cadence; each channel between its own values.
    TTourData t;
    ASSERT_EQ(load(v3File({{0, 255, 20}, {10, 255, 0}, {40, 80, 12}, {50, 255, 0}, {70, 255, 0},
                           {80, 60, 16}}),
                   t),
              Status::Ok);
    const auto& s = t.Slots[0].Samples;
    // The 255 of record 0 is itself the starting value of the gap: 10 s of the 40 s to the next
    // cadence is a quarter of the way, giving 211.25.
    EXPECT_FLOAT_EQ(s[1].Cad, 255 + (80 - 255) * 0.25f);
    EXPECT_FLOAT_EQ(s[1].Temp, 20 + (12 - 20) * 0.25f);
    // Between 40 s and 80 s the cadence falls from 80 to 60, so 50 s gives 75 and 70 s gives 65.
    // The temperatures of 0 recorded inside the gap are replaced as well, by 13 and 15.
    EXPECT_FLOAT_EQ(s[3].Cad, 75);
    EXPECT_FLOAT_EQ(s[3].Temp, 13);
    EXPECT_FLOAT_EQ(s[4].Cad, 65);
    EXPECT_FLOAT_EQ(s[4].Temp, 15);
    EXPECT_FLOAT_EQ(s[5].Cad, 60);
    // Saved back, the interpolated cadence comes from the table.
    TTourData back;
    ASSERT_EQ(load(fileText(t), back), Status::Ok);
    // Sample 3 suits this check because 75 is whole; the 211.25 of sample 1 would not survive a
    // file of whole numbers.
    EXPECT_FLOAT_EQ(back.Slots[0].Samples[3].Cad, 75);
}

TEST(TourFile, SecondRecordUnder20SecondsMeansTav5) {
    // Device 1 turns into 3 below 20 s but not at exactly 20 s; device 2 keeps its type even at 10
    // s.
    struct {
        int device, secondTime, expected;
    } cases[] = {{1, 10, 3}, {1, 20, 1}, {2, 10, 2}, {3, 2, 3}};
    for (const auto& c : cases) {
        TTourData t;
        ASSERT_EQ(load(v3File({{0, 80, 10}, {c.secondTime, 80, 10}, {c.secondTime * 2, 80, 10}}, c.device), t),
                  Status::Ok);
        EXPECT_EQ(t.DeviceType, c.expected) << c.device << " " << c.secondTime;
    }
}

TEST(TourFile, MarksTakeTheirSampleAndRecoveryPulse) {
    std::string f = v3File({{0, 80, 10}, {100, 80, 10}, {200, 80, 10}, {300, 80, 10}});
    f.resize(f.size() - 2); // replace the empty mark list
    // Each mark takes two lines: its time in seconds, then name, date and clock time separated by
    // semicolons.
    f += "3\n-50\nvor dem Start;01.06.2008;09:59:10\n150\nHalbzeit; kurz;01.06.2008;10:02:30\n"
         "250\nSp\xE4t;01.06.2008;10:04:10\n";
    TTourData t;
    ASSERT_EQ(load(f, t), Status::Ok);
    ASSERT_EQ(t.Marks.size(), 3u);
    EXPECT_EQ(t.Marks[0].Time, 0); // before the first sample: the first sample
    // No sample lies at 150 s, yet the mark keeps its own time and does not move to 100 or 200.
    EXPECT_EQ(t.Marks[1].Time, 150);
    // The last two semicolons are the separators, so the one after Halbzeit belongs to the name.
    EXPECT_EQ(t.Marks[1].Name, "Halbzeit; kurz"); // a ";" inside a name survives
    EXPECT_EQ(t.Marks[1].Stamp, encodeStamp(1, 6, 2008, 10, 2, 30));
    EXPECT_EQ(t.Marks[2].Name, "Spät");
    EXPECT_EQ(t.Marks[2].RecPuls, 120); // less than 180 s before the end: the last sample
}

TEST(TourFile, LongLinesStayAlignedOnDisk) {
    TTourData t = sampleTour(kFlagStamps);
    const std::string longLine(400, 'x');
    // 400 bytes make pieces of 299 and 101, so with the second line the reader finds three note
    // lines.
    t.Texts.Note = {longLine, "kurz"};
    // A line feed written as it stands would end the title early and shift every header line after
    // it; it becomes a blank.
    t.Texts.Title = "Titel\nmit Umbruch";
    TTourData back;
    ASSERT_EQ(load(fileText(t), back), Status::Ok);
    // Readers take at most 299 bytes per line: the note is split, the rest stays in place.
    ASSERT_EQ(back.Texts.Note.size(), 3u);
    EXPECT_EQ(back.Texts.Note[0] + back.Texts.Note[1], longLine);
    EXPECT_EQ(back.Texts.Title, "Titel mit Umbruch");
    // The rider stands behind the note in the file, so a right name here shows that the split did
    // not shift the lines.
    EXPECT_EQ(back.Texts.Rider.Name, "Schäfer");
    EXPECT_EQ(back.SampleCount(0), 5);
}

namespace {

std::string v0File() {
    std::string f = "Velodat - Tour\n0\n1\n2\nAlt\n \n \n24.12.2004\n08:15\n1\nNotiz\n";
    for (int i = 0; i < 20; ++i) f += "Reserve\n"; // A1-A20
    f += "N\nF\n01.01.1970\nC\n75\n150\n110\nM\n8\n0\n0\n0\n0\n";
    for (int i = 0; i < 10; ++i) f += "Reserve\n";
    // The 6 is the byte length of the raw block ABCDEF; after it come the number of mark names and
    // the names themselves.
    return f + "6\nABCDEF\n2\nerste\nzweite\n";
}

} // namespace

TEST(TourFile, Version0LoadsItsHeaderAndWaitsForTheDecoder) {
    TTourData t;
    // Without a decoder the samples cannot be read, but the header is filled in and the block is
    // kept in RawBlock.
    EXPECT_EQ(load(v0File(), t), Status::Unsupported);
    EXPECT_EQ(t.Texts.Title, "Alt");
    EXPECT_EQ(t.FileVersion, 0);
    EXPECT_EQ(std::string(t.RawBlock.begin(), t.RawBlock.end()), "ABCDEF");
    EXPECT_EQ(t.StartStamp, encodeStamp(24, 12, 2004, 8, 15, 0));

    LoadContext ctx{kUnits};
    std::string seen;
    ctx.decodeRawBlock = [&](TTourData& tour, std::span<const std::uint8_t> block, const TUnits&) {
        seen.assign(block.begin(), block.end());
        // The decoder adds marks without names, and the loader then hands out the names from the
        // file in order. With three marks and two names the last one stays empty.
        for (int i = 0; i < 3; ++i) tour.AddMark(NewSample(0));
        return Status::Ok;
    };
    ASSERT_EQ(load(v0File(), t, ctx), Status::Ok);
    EXPECT_EQ(seen, "ABCDEF");
    EXPECT_EQ(t.Marks[0].Name, "erste");
    EXPECT_EQ(t.Marks[1].Name, "zweite");
    EXPECT_EQ(t.Marks[2].Name, "");
}

namespace {

std::string vxFile() {
    // Lines end in \r\n and fields are split by tabs. The 3 ahead of the samples is one less than
    // their number, four; the refused file further down likewise has 2 ahead of three. In a sample
    // the seventh field is 1 where a mark was set.
    return "VXFile\r\n4\r\n4\t191\t14.06.2008\t10:00:00\t1\t14.06.2008\t10:01:00\t210\t00:01:00\t3\r\n"
           "25\r\n3\r\n"
           "0\t36000\t0\t0\t98\t191\t0\t0\t12\r\n"
           "20\t36020\t8\t1440\t300\t-40000\t1\t78\t-5\r\n"
           "40\t36040\t16\t1440\t110\t194\t0\t82\t-1\r\n"
           "60\t36060\t25\t1620\t118\t197\t1\t85\t-2\r\n";
}

} // namespace

TEST(TourFile, VxTextFileTakesRiderFromTheSettings) {
    shell::UserSettings user;
    user.Name = "Weiß";
    user.BodyWeight = "68";
    user.MatWeight = "zehn"; // not a number: the default stays
    user.UHeart = "165";
    TTourData t;
    ASSERT_EQ(load(vxFile(), t, LoadContext{kUnits, &user, {}}), Status::Ok);
    EXPECT_EQ(t.DeviceType, kFamilyVxText);
    // The tour comes from a foreign format, so it counts as not yet saved.
    EXPECT_FALSE(t.Saved);
    EXPECT_EQ(t.Texts.Rider.Name, "Weiß");
    EXPECT_EQ(t.BodyWeight, 68);
    EXPECT_EQ(t.MatWeight, 8);
    EXPECT_EQ(t.PulsOtg, 165);
    // The settings above give no value for this one, so 110 is a default.
    EXPECT_EQ(t.PulsUtg, 110);
    EXPECT_EQ(t.FirstAlti, 191);
    EXPECT_EQ(t.FirstTemp, 12);
    EXPECT_EQ(t.RecMode, 1);
    EXPECT_EQ(t.StartDist, 210);
    EXPECT_EQ(t.StartRunTime, 60);
    ASSERT_EQ(t.SampleCount(0), 4);
    const auto& s = t.Slots[0].Samples;
    EXPECT_EQ(s[2].Stamp, encodeStamp(14, 6, 2008, 10, 0, 40));
    EXPECT_EQ(s[1].Puls, 300 % 256); // an unsigned byte
    // Altitude wraps at 16 bits: -40000 + 65536 = 25536. In the same way the heart rate above
    // becomes 44.
    EXPECT_EQ(s[1].Alti, float(std::int16_t(-40000)));
    EXPECT_EQ(s[3].Temp, -2);
    ASSERT_EQ(t.Marks.size(), 2u);
    // The file has no names for marks, so they are numbered in order; the two come from the
    // samples at 20 s and 60 s.
    EXPECT_EQ(t.Marks[0].Name, "Marker1");
    EXPECT_EQ(t.Marks[1].Name, "Marker2");
    EXPECT_EQ(t.Marks[1].Time, 60);
}

TEST(TourFile, TruncatedFilesLoadWhatTheyHoldAndNoMore) {
    const std::string files[] = {fileText(sampleTour(0)), fileText(sampleTour(kFlagStamps)), v0File(),
                                 vxFile()};
    for (const std::string& full : files) {
        TTourData whole;
        const Status wholeStatus = load(full, whole);
        for (std::size_t n = 0; n < full.size(); ++n) {
            // A buffer of exactly n bytes on the heap, so a read past its end is caught.
            auto buf = std::make_unique<std::uint8_t[]>(n);
            std::memcpy(buf.get(), full.data(), n);
            TTourData t;
            Status st = loadTourFile(std::span<const std::uint8_t>(buf.get(), n), t, {kUnits});
            EXPECT_LE(t.SampleCount(0), whole.SampleCount(0));
            // A cut file may still load as Ok, but then no sample may be missing; a shortfall has
            // to show in the status.
            if (st == Status::Ok) {
                EXPECT_EQ(t.SampleCount(0), whole.SampleCount(0)) << n;
            }
        }
        // Only Damaged is ruled out, not everything but Ok, because the version 0 file is
        // Unsupported without a decoder.
        EXPECT_NE(wholeStatus, Status::Damaged);
    }
    // A count that promises more than the file holds.
    const std::string f = v3File({{0, 80, 10}, {20, 80, 10}}, 1, 2000000000);
    TTourData t;
    // At 20 bytes a record the count stands for 40000000000 bytes, more than 32 bits can hold.
    // Loading ends with the data and keeps the two records that are there.
    EXPECT_EQ(load(f, t), Status::Damaged);
    EXPECT_EQ(t.SampleCount(0), 2);
}

TEST(TourFile, SamplesNoDeviceRecordsAreRefusedWithTheReason) {
    // Loading stops at the first refused sample: in the first case the record at 60 s is sound but
    // is dropped along with the one before it. The reason counts samples from 1.
    struct {
        std::string file;
        int samples;
        const char* reason;
    } cases[] = {
        {v3File({{0, 80, 10}, {20, 80, 10}, {-2147483000, 80, 10}, {60, 80, 10}}), 2,
         "sample 3: time -2147483000 s is outside"},
        {v3File({{0, 80, 10}, {400000000, 80, 10}}), 1, "sample 2: time 400000000 s"},
        {"VXFile\r\n4\r\n4\t191\t14.06.2008\t10:00:00\t1\t14.06.2008\t10:01:00\t210\t00:01:00\t3\r\n"
         "25\r\n2\r\n0\t36000\t0\t0\t98\t191\t0\t0\t12\r\n"
         "20\t36020\t-2147483000\t0\t98\t191\t1\t0\t12\r\n40\t36040\t16\t0\t98\t191\t0\t0\t12\r\n",
         1, "sample 2: distance -2147483000 x 10 m is outside"},
    };
    for (const auto& c : cases) {
        std::string why;
        LoadContext ctx{kUnits};
        ctx.damage = &why;
        TTourData t;
        EXPECT_EQ(load(c.file, t, ctx), Status::Damaged) << c.reason;
        EXPECT_EQ(t.SampleCount(0), c.samples) << c.reason;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
        // What was kept adds up to what a device could record.
        EXPECT_GE(t.Slots[0].TotalTime, 0);
        EXPECT_LE(t.Slots[0].RunTime, kMaxSampleSeconds);
    }
    // The marks behind the refused records still load.
    std::string f = v3File({{0, 80, 10}, {20, 80, 10}, {-2147483000, 80, 10}});
    f.resize(f.size() - 2);
    f += "1\n20\nM;01.06.2008;10:00:20\n";
    TTourData t;
    // The status stays Damaged although the marks load. To reach them the loader has to get past
    // the refused record to the end of the sample block.
    EXPECT_EQ(load(f, t), Status::Damaged);
    ASSERT_EQ(t.Marks.size(), 1u);
    EXPECT_EQ(t.Marks[0].Name, "M");
}

TEST(TourFile, UnknownVersionLoadsNothing) {
    TTourData t;
    EXPECT_EQ(load("Velodat - Tour\n7\n1\n", t), Status::NotMine);
    EXPECT_EQ(load("", t), Status::NotMine);
    EXPECT_EQ(t.SampleCount(0), 0);
}

// Gives each test an empty directory of its own. The process id and the test name are part of its
// path, so tests running at the same time do not meet, and SetUp clears what an earlier run with
// the same id may have left.
class SaveTourFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tourfiles_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(SaveTourFile, WritesAndFollowsTheFile) {
    TTourData t = sampleTour(kFlagStamps);
    const std::string path = (dir_ / "a.tur").string();
    ASSERT_EQ(SaveTour(path, t, -1), Status::Ok);
    // Saving ties the tour to its file: the path and the version just written are stored in it.
    EXPECT_EQ(t.FileName, path);
    EXPECT_EQ(t.FileVersion, 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1); // no leftovers
    TTourData back;
    ASSERT_EQ(loadTourFile(path, back, {kUnits}), Status::Ok);
    EXPECT_EQ(back.FileName, path);
    EXPECT_EQ(back.SampleCount(0), 5);
}

TEST_F(SaveTourFile, FailureIsReportedAndLeavesTheOldFile) {
    TTourData t = sampleTour(kFlagStamps);
    t.Saved = false;
    EXPECT_EQ(SaveTour((dir_ / "missing" / "a.tur").string(), t, -1), Status::IoError);
    // A failed save must not mark the tour as saved, or its changes would look safely stored.
    EXPECT_FALSE(t.Saved);

    // A write that fails half-way: the file size limit binds every user, root too.
    const std::string path = (dir_ / "old.tur").string();
    ASSERT_TRUE(writeFile(path, "old contents").ok());
    {
        // The tour needs more than 100 bytes, its five records alone taking that much, so writing
        // breaks off part-way. The braces keep the limit to this one call.
        test::FileSizeLimit full(100);
        EXPECT_EQ(SaveTour(path, t, -1), Status::IoError);
    }
    std::vector<std::uint8_t> now;
    ASSERT_TRUE(readFile(path, 100, now).ok());
    // Writing straight over the old file would have destroyed its contents before the error
    // showed.
    EXPECT_EQ(now, bytesOf("old contents"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1); // no leftovers
}
