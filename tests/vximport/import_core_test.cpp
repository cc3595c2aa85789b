// The import windows' rules without a window: texts by language, list rows, memory usage, whole
// recordings and packing that never loses the previous archive.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "vx/core/archive.h"
#include "vximport/core/device_memory.h"
#include "vximport/core/downloads.h"
#include "vximport/core/import_texts.h"

namespace vd::vximport {
namespace {
namespace fs = std::filesystem;

TEST(ImportTexts, LanguageZeroAndUnknownNumbersAreGerman) {
    struct Case {
        int language;
        const char* caption;
        const char* noData;
    } cases[] = {
        {0, "VX8.x einlesen", "0 -> Keine Daten"},
        {1, "VX8.x einlesen", "0 -> Keine Daten"},
        {2, "Import VX8.x device", "0 -> No Datas"},
        {3, "Des données importer", "0 -> Aucuns datas"},
        {7, "VX8.x einlesen", "0 -> Keine Daten"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(importText(txImportCaption, c.language), c.caption) << c.language;
        EXPECT_STREQ(importText(txNoData, c.language), c.noData) << c.language;
    }
    EXPECT_STREQ(importText(txNoTours, 0), "Keine Tourendaten vorhanden!");
    EXPECT_STREQ(importText(999, 1), "");
}

TEST(ImportTexts, ArgumentsAreFilledInOnePass) {
    EXPECT_EQ(importText(txTourIncomplete, 2, "3", "5"),
              "Tour 3 of 5 was not received completely. The previous raw data are left "
              "unchanged. Please import again.");
    // A path that holds "%2" keeps it.
    EXPECT_EQ(importText(txArchiveFailed, 2, "/data/%2/Connect.daz").substr(0, 50),
              "The raw data could not be saved in the file /data/");
    EXPECT_NE(importText(txArchiveFailed, 2, "/data/%2/Connect.daz").find("/data/%2/Connect.daz"),
              std::string::npos);
}

TEST(DeviceMemory, HeaderRowOfOneBlock) {
    const HeaderRow row = headerRow(1, {2007, 12, 5, 9, 3, 7, 1});
    EXPECT_EQ(row.id, "1");
    EXPECT_EQ(row.date, "05.12.2007");
    EXPECT_EQ(row.time, "09:03:07");
    EXPECT_EQ(row.blocks, "1");
    EXPECT_EQ(row.bytes, "64");
    EXPECT_EQ(row.byteCount, 64);
    // round((64 - 25) / 6 * 20) = 130 s.
    EXPECT_EQ(row.recTime, "00:02:10");
}

TEST(DeviceMemory, RecordingSeconds) {
    struct Case {
        int blocks, seconds;
    } cases[] = {{0, 0}, {1, 130}, {2, 343}, {100, 21250}, {0xFFFF, 13980717}};
    for (const Case& c : cases)
        EXPECT_EQ(recordingSeconds(c.blocks), c.seconds) << c.blocks;
    EXPECT_EQ(headerRow(2, {2008, 1, 1, 0, 0, 0, 2000}).recTime, "118:29:43");
}

TEST(DeviceMemory, WarningFromNinetyOnePercent) {
    EXPECT_EQ(memoryUsage(0), 0);
    EXPECT_EQ(memoryUsage(111704), 90);
    EXPECT_FALSE(memoryNearlyFull(memoryUsage(111704)));
    EXPECT_EQ(memoryUsage(111705), 91);
    EXPECT_TRUE(memoryNearlyFull(memoryUsage(111705)));
    EXPECT_EQ(memoryUsage(kDeviceMemoryBytes), 100);
}

TEST(DeviceMemory, YearsBeyondFourDigitsAreNoHeader) {
    EXPECT_TRUE(headerListable({9999, 1, 1, 0, 0, 0, 1}));
    EXPECT_FALSE(headerListable({10000, 1, 1, 0, 0, 0, 1}));
}

class Downloads : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "import_core_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "rec");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A recording of blocks + 1 blocks whose header announces announced blocks.
    fs::path recording(const std::string& name, int blocks, int announced, char fill = 'x') {
        std::string bytes(std::size_t(blocks + 1) * 64, fill);
        bytes[13] = char(announced & 0xFF);
        bytes[14] = char(announced >> 8);
        const fs::path p = root_ / "rec" / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path root_;
};

TEST_F(Downloads, RecordingIsWholeOnlyAtItsAnnouncedLength) {
    EXPECT_TRUE(recordingComplete(recording("a.dat", 2, 2).string()));
    EXPECT_TRUE(recordingComplete(recording("b.dat", 0, 0).string()));
    EXPECT_FALSE(recordingComplete(recording("c.dat", 2, 3).string()));
    EXPECT_FALSE(recordingComplete(recording("d.dat", 3, 2).string()));
    std::ofstream(root_ / "rec" / "empty.dat");
    EXPECT_FALSE(recordingComplete((root_ / "rec" / "empty.dat").string()));
    EXPECT_FALSE(recordingComplete((root_ / "rec" / "missing.dat").string()));
    EXPECT_FALSE(recordingComplete((root_ / "rec").string()));
}

TEST_F(Downloads, PackingTakesTheRecordingsOfTheFolderInNameOrder) {
    recording("VX2007_ 51207_001.dat", 1, 1, 'b');
    recording("VX2007_ 51207_000.dat", 1, 1, 'a');
    std::ofstream(root_ / "rec" / "notes.txt") << "not a recording";
    fs::create_directories(root_ / "rec" / "sub.dat");
    const std::string archive = (root_ / "Connect.daz").string();
    ASSERT_EQ(packRecordings((root_ / "rec").string(), archive), Status::Ok);
    std::unique_ptr<vx::ZipArchive> zip;
    ASSERT_EQ(vx::ZipArchive::open(archive, zip), Status::Ok);
    const auto entries = zip->plainEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "VX2007_ 51207_000.dat");
    EXPECT_EQ(entries[1].name, "VX2007_ 51207_001.dat");
    EXPECT_EQ(zip->read(entries[1].index, 1000)->at(0), 'b');
}

TEST_F(Downloads, AFailedPackLeavesThePreviousArchive) {
    const std::string archive = (root_ / "Connect.daz").string();
    recording("VX2007_ 51207_000.dat", 1, 1);
    ASSERT_EQ(packRecordings((root_ / "rec").string(), archive), Status::Ok);
    const std::string before = read(archive);

    // Nothing to pack, a folder that is gone, a recording that cannot be read.
    fs::create_directories(root_ / "none");
    EXPECT_NE(packRecordings((root_ / "none").string(), archive), Status::Ok);
    EXPECT_NE(packRecordings((root_ / "gone").string(), archive), Status::Ok);
    const fs::path unreadable = recording("VX2007_ 51207_001.dat", 1, 1);
    fs::permissions(unreadable, fs::perms::none);
    if (!std::ifstream(unreadable)) // root reads any file
        EXPECT_NE(packRecordings((root_ / "rec").string(), archive), Status::Ok);
    EXPECT_EQ(read(archive), before);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(Downloads, AnArchiveThatIsNoZipIsReplacedWhole) {
    const std::string archive = (root_ / "Connect.daz").string();
    std::ofstream(archive) << "damaged";
    recording("VX2007_ 51207_000.dat", 1, 1);
    ASSERT_EQ(packRecordings((root_ / "rec").string(), archive), Status::Ok);
    std::unique_ptr<vx::ZipArchive> zip;
    ASSERT_EQ(vx::ZipArchive::open(archive, zip), Status::Ok);
    EXPECT_EQ(zip->plainEntries().size(), 1u);
}

} // namespace
} // namespace vd::vximport
