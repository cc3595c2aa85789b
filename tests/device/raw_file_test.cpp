/*
 * Checks reading and writing raw data files in their three layouts, from the bytes of the format
 * up to loading and saving by path. sampleImage builds an image, writeRawData turns it into file
 * contents, and readRawData or loadRawFile brings it back for comparison. Damaged variants are
 * made by changing single characters of a good file. Tests that need real files keep them in a
 * TempDir, which is removed at the end of the test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/file_io.h"
#include "device/core/raw_file.h"
#include "image_builder.h"

using namespace vd;
using namespace vd::device;
using vd::device::test::ImageBuilder;

namespace {

// A view without a copy, so the string must outlive the span. A temporary passed within one call
// expression lives long enough.
std::span<const std::uint8_t> asBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// An image of a kind with a tour and some header noise, its words 0..2 consistent with the
// place the file layout keeps the date.
ImageBuilder sampleImage(DeviceKind k) {
    // The tour has ten full sample records and a partial one of 45 s. The noise starts at word 10
    // to keep the date words and the record offset in word 9, and ends before word 128, which
    // marks the kind. Products over 16 bits wrap: word 127 gets 65659 - 65536 = 123.
    ImageBuilder b(k);
    b.tour(1, 3, 9, 30, 10, 45);
    for (std::size_t w = 10; w < 128; ++w)
        b.setWord(w, std::uint16_t(w * 517));
    return b;
}

// Owns a directory and removes it with all its contents on destruction. A copy would remove the
// same directory, so use it as a plain local object.
class TempDir {
public:
    TempDir() {
        // The process id separates test programs running at the same time, the counter separates
        // objects within one of them.
        path_ = std::filesystem::temp_directory_path() /
                ("velodat-device-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// ASSERT_TRUE needs a void function and leaves only this helper; the calling test is marked as
// failed but runs on.
void writeBytes(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(vd::writeFile(path, bytes).ok());
}

std::vector<std::uint8_t> bytesIn(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // EXPECT_TRUE is used here because a function that returns a value cannot contain a fatal
    // assertion.
    EXPECT_TRUE(vd::readFile(path, kMaxRawFileBytes, bytes).ok()) << path;
    return bytes;
}

} // namespace

TEST(RawFile, EveryKindRoundTripsByteForByte) {
    struct Case {
        DeviceKind k;
        RawLayout layout;
        std::size_t fileSize;
    };
    // A text file is the five characters of "AFRO" and CR, then 16384 words and the checksum, each
    // as four hex digits and CR: 5 + 5 * 16385 = 81930 bytes.
    const Case cases[] = {
        {{1, 0}, RawLayout::Text, 5 + 5 * 16385}, {{1, 1}, RawLayout::Text, 5 + 5 * 16385},
        {{1, 2}, RawLayout::Text, 5 + 5 * 16385}, {{2, 0}, RawLayout::Text, 5 + 5 * 16385},
        {{1, 3}, RawLayout::Pro, 6 + 65680 + 5},  {{3, 0}, RawLayout::Tav5, 6 + 65536 + 2},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k.kind << "/" << c.k.variant);
        ImageBuilder b = sampleImage(c.k);
        ASSERT_EQ(layoutFor(b.bytes, c.k), c.layout);
        const std::string file = writeRawData(b.bytes, c.layout);
        ASSERT_EQ(file.size(), c.fileSize);

        const std::string path = dir.file("image.dat");
        writeBytes(path, file);
        MemoryImage image;
        // Loading copies the date kept by the file layout into words 0..2. The builder wrote the
        // same date in both places, so the bytes can be compared whole. Kind 3 has no date in the
        // image, and its year 2008 comes from the reference date given here.
        ASSERT_EQ(loadRawFile(path, {0, DeviceDate{2008, 1, 5}}, image), Status::Ok);
        EXPECT_EQ(image.bytes, b.bytes);
        EXPECT_EQ(image.layout, c.layout);
        EXPECT_EQ(image.kind.kind, c.k.kind);
        EXPECT_EQ(image.kind.variant, c.k.variant);
        EXPECT_EQ(image.headerDate.year, 2008);

        const std::string again = dir.file("again.dat");
        // Saving the loaded image must give the same file again, which also covers the layout
        // stored in the image.
        ASSERT_EQ(saveRawFile(again, image), Status::Ok);
        EXPECT_EQ(bytesIn(again), bytesIn(path));
    }
}

TEST(RawFile, TextLayoutChecksumAndDateWords) {
    ImageBuilder b({1, 0});
    // Words 142 and 143 now differ from words 0..2, which still hold the builder's date. The file
    // keeps both as they are; reading then replaces words 0..2, giving 2007, 12 and 24.
    b.setWord(142, 0x2007);
    b.setWord(143, 0x1224);
    // These two words alone add up to 0x10002, so the sum is sure to pass 16 bits and the wrap of
    // the checksum is tested.
    b.setWord(500, 0xFFFF);
    b.setWord(501, 0x0003);
    const std::string file = writeRawData(b.bytes, RawLayout::Text);
    unsigned sum = 0;
    for (std::size_t w = 0; w < 16384; ++w)
        sum += imageWord(b.bytes, w);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%04x\r", sum % 65536);
    EXPECT_EQ(file.substr(file.size() - 5), expected);
    EXPECT_EQ(file.substr(0, 10), "AFRO\r2008\r"); // word 0: the year as BCD

    RawData data;
    ASSERT_EQ(readRawData(asBytes(file), data), Status::Ok);
    EXPECT_EQ(imageWord(data.image, 0), 0x2007);
    EXPECT_EQ(imageWord(data.image, 1), 0x12);
    EXPECT_EQ(imageWord(data.image, 2), 0x24);
    // Reading changes nothing but the three date words.
    for (std::size_t w = 3; w < 16384; ++w)
        ASSERT_EQ(imageWord(data.image, w), imageWord(b.bytes, w));

    ImageBuilder pro({1, 3}); // layout 2: year in word 130, month and day in word 129
    pro.setWord(130, 0x2006);
    pro.setWord(129, 0x1107);
    ASSERT_EQ(readRawData(asBytes(writeRawData(pro.bytes, RawLayout::Pro)), data), Status::Ok);
    EXPECT_EQ(imageWord(data.image, 0), 0x2006);
    EXPECT_EQ(imageWord(data.image, 1), 0x11);
    EXPECT_EQ(imageWord(data.image, 2), 0x07);
}

TEST(RawFile, AcceptedAndRejectedFiles) {
    const std::string text = writeRawData(sampleImage({1, 0}).bytes, RawLayout::Text);
    const std::string tav5 = writeRawData(sampleImage({3, 0}).bytes, RawLayout::Tav5);
    const std::string pro = writeRawData(sampleImage({1, 3}).bytes, RawLayout::Pro);
    // Raises one character, counted from the end. In the text layout the last character is CR, so
    // 2 hits the last checksum digit; a 9 or f becomes a character that is no hex digit, which is
    // rejected as damaged too.
    auto bump = [](std::string s, std::size_t fromEnd) {
        s[s.size() - fromEnd] = char(s[s.size() - fromEnd] + 1);
        return s;
    };
    struct Case {
        const char* name;
        std::string file;
        Status status;
    };
    // NotMine means that the magic was not found; once it is found, broken contents are Damaged
    // and a strange layout number is Unsupported. The "AFR" in front of the real magic is a false
    // start: the search must begin again at the next A, or it would miss the file.
    const Case cases[] = {
        {"text without last CR", text.substr(0, text.size() - 1), Status::Ok},
        {"bytes before the magic", "junk\r\nAFR" + tav5, Status::Ok},
        {"upper-case text digits",
         "AFRO\r" +
             [&] {
                 std::string t = text.substr(5);
                 // The cast is needed because toupper is undefined for negative char values.
                 for (char& ch : t)
                     ch = char(std::toupper(static_cast<unsigned char>(ch)));
                 return t;
             }(),
         Status::Ok},
        {"no magic", std::string(300, 'A'), Status::NotMine},
        {"layout 3 checksum off by one", bump(tav5, 2), Status::Damaged},
        {"layout 2 checksum off by one", bump(pro, 2), Status::Damaged},
        {"text checksum off by one", bump(text, 2), Status::Damaged},
        {"text line without CR",
         [&] {
             std::string t = text;
             // The CR after the first word: five characters of magic, then four digits.
             t[5 + 4] = '0';
             return t;
         }(),
         Status::Damaged},
        {"text line not hex",
         [&] {
             std::string t = text;
             // The first digit of word 7, as each word takes five characters.
             t[5 + 5 * 7] = 'g';
             return t;
         }(),
         Status::Damaged},
        {"truncated text", text.substr(0, 4000), Status::Damaged},
        {"truncated layout 3", tav5.substr(0, 65000), Status::Damaged},
        {"layout 3 without checksum", tav5.substr(0, tav5.size() - 2), Status::Damaged},
        {"truncated layout 2", pro.substr(0, pro.size() - 3), Status::Damaged},
        {"magic at the end", "xxAFRO", Status::Damaged},
        {"unknown layout", "AFRO\x07\r", Status::Unsupported},
    };
    for (const Case& c : cases) {
        RawData data;
        EXPECT_EQ(readRawData(asBytes(c.file), data), c.status) << c.name;
    }
}

TEST(RawFile, FailedLoadKeepsTheEarlierImage) {
    TempDir dir;
    const std::string good = dir.file("good.dat"), bad = dir.file("bad.dat");
    ImageBuilder b = sampleImage({3, 0});
    std::string file = writeRawData(b.bytes, RawLayout::Tav5);
    writeBytes(good, file);
    // Changes the first of the two checksum bytes, so the contents are complete but no longer
    // match.
    file[file.size() - 2] = char(file[file.size() - 2] + 1);
    writeBytes(bad, file);

    MemoryImage image;
    ASSERT_EQ(loadRawFile(good, {}, image), Status::Ok);
    // A copy to compare with, because both failing loads are given the same image object. Neither
    // a damaged nor a missing file may leave it half replaced.
    const MemoryImage before = image;
    EXPECT_EQ(loadRawFile(bad, {}, image), Status::Damaged);
    EXPECT_EQ(loadRawFile(dir.file("missing.dat"), {}, image), Status::IoError);
    EXPECT_EQ(image.bytes, before.bytes);
    EXPECT_EQ(image.fileName, good);
}

TEST(RawFile, ReferenceDateFromTheFile) {
    TempDir dir;
    const std::string path = dir.file("ref.dat");
    writeBytes(path, "AFRO");
    std::tm noon{};
    // 14 July 2006, as tm_year counts from 1900 and tm_mon from 0. Noon UTC keeps the day the same
    // in local time for zones less than 12 hours away.
    noon.tm_year = 2006 - 1900;
    noon.tm_mon = 6;
    noon.tm_mday = 14;
    noon.tm_hour = 12;
    // Access time first, then modification time. The creation time cannot be set this way, hence
    // the looser check further down.
    const timespec times[2] = {{timegm(&noon), 0}, {timegm(&noon), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    auto modified = fileReferenceDate(path, 1);
    ASSERT_TRUE(modified);
    EXPECT_EQ(modified->year, 2006);
    EXPECT_EQ(modified->month, 7);
    EXPECT_EQ(modified->day, 14);
    // Creation time: now where the file system keeps it, else the modification date.
    auto created = fileReferenceDate(path, 0);
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->year == 2006 || created->year == today().year);
    // 0 asks for the creation time and 1 for the modification time; 2 gives no date.
    EXPECT_FALSE(fileReferenceDate(path, 2));
}

TEST(RawFile, HeaderYearOutOfRangeTakesTheReferenceYear) {
    TempDir dir;
    ImageBuilder b({1, 0});
    // Only the year is out of range. It becomes 2007, while the month stays January from the file
    // and does not turn into the reference's November.
    b.setWord(142, 0x2035);
    const std::string path = dir.file("year.dat");
    writeBytes(path, writeRawData(b.bytes, RawLayout::Text));
    MemoryImage image;
    ASSERT_EQ(loadRawFile(path, {0, DeviceDate{2007, 11, 2}}, image), Status::Ok);
    EXPECT_EQ(image.headerDate.year, 2007);
    EXPECT_EQ(image.headerDate.month, 1);
    EXPECT_EQ(imageWord(image.bytes, 0), 0x2007);
}

TEST(RawFile, SaveChoosesTheLayoutThatFitsTheImage) {
    // A small image carrying the TAV5 mark is saved in the text layout, not as a short layout-3
    // file.
    ImageBuilder b({1, 0});
    b.setWord(448, 0x4F42);
    EXPECT_EQ(layoutFor(b.bytes, {3, 0}), RawLayout::Text);
    // An image of 100 bytes fits no layout, so there is no result.
    EXPECT_FALSE(layoutFor(std::vector<std::uint8_t>(100), {1, 0}));
    // Asking for a layout that does not fit the image gives an empty string instead of a short
    // file.
    EXPECT_TRUE(writeRawData(b.bytes, RawLayout::Tav5).empty());
    MemoryImage none;
    EXPECT_NE(saveRawFile("/nonexistent-dir/x.dat", none), Status::Ok);
}
