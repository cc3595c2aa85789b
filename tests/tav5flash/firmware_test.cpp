// TAV5 firmware files: sections, blocks, 0xFF fill, alignment, the checks and their log lines,
// plain and gzip files.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include "firmware_text.h"
#include "tav5flash/core/firmware_file.h"
#include "tav5flash/core/firmware_text.h"

namespace vd::tav5flash {
namespace {

namespace fs = std::filesystem;
using test::blocksText;
using test::firmwareByte;
using test::sectionText;

// Matches a whole log line exactly, wherever it stands in the log, so callers learn that a line
// was written but not in which order.
bool hasLine(const FirmwareLoad& load, const std::string& line) {
    return std::find(load.log.begin(), load.log.end(), line) != load.log.end();
}

// Joins the log into one text for the failure messages, so a failed check shows what the loader
// reported.
std::string logText(const FirmwareLoad& load) {
    std::string s;
    for (const auto& l : load.log)
        s += l + "\n";
    return s;
}

// Every byte of the image: the file's byte inside a block, 0xFF elsewhere.
void expectImageBytes(const ProcessorImage& image, std::initializer_list<test::TextBlock> blocks) {
    // The loop runs over absolute addresses and subtracts image.start for the index: with start
    // 0xFC00, address 0xFC10 is byte 16. The end is exclusive.
    for (std::uint32_t a = image.start; a < image.end(); ++a) {
        std::uint8_t want = 0xFF;
        for (const auto& b : blocks)
            if (a >= b.address && a < b.address + b.count)
                want = firmwareByte(a);
        // A mismatch ends this helper at the first wrong byte, which keeps the output short, but
        // it does not end the calling test; the caller's later checks still run.
        ASSERT_EQ(image.bytes[a - image.start], want) << std::hex << a;
    }
}

TEST(FirmwareFile, BuildsAlignedImagesWithTheirLogLines) {
    struct Case {
        const char* name;
        // The list only refers to its array of blocks. Aggregate initialization keeps that array
        // alive as long as cases itself, so build the Case objects in place; one filled in from a
        // temporary list would dangle.
        std::initializer_list<test::TextBlock> blocks;
        std::uint32_t start;
        // Pages are 128 bytes, counted after alignment and filling: 0xFC00 up to 0x10000 is 0x400
        // bytes, so 8 pages.
        std::size_t pages;
        std::vector<std::string> lines;
    };
    // Block ends are address plus count. 0xFE00 + 0x1E0 gives 0xFFE0, which leaves 32 bytes up to
    // 0x10000. In the last case the data stops at 0xFFF0, so 16 bytes are added at each end, and
    // the hole from 0xFD10 to 0xFEFF is filled as well.
    const Case cases[] = {
        {"0xFC10 block gets 16 bytes in front",
         {{0xFC10, 0x3F0}},
         0xFC00,
         8,
         {"Read Block: @FC10   [OK]", "Aligned StartAdress to: 0xFC00   [OK]",
          "Data Range: 0x10000   [OK]"}},
        {"0xC000 and 0xE000 joined with 0x1F00 bytes of 0xFF",
         {{0xC000, 0x100}, {0xE000, 0x2000}},
         0xC000,
         0x4000 / 128,
         {"Read Block: @C000   [OK]", "Read Block: @E000   [OK]", "Data Range: 0x10000   [OK]"}},
        {"data ending at 0xFFDF gets 32 bytes appended",
         {{0xFE00, 0x1E0}},
         0xFE00,
         4,
         {"Aligned EndAdress   [OK]", "Data Range: 0x10000   [OK]"}},
        {"both ends aligned",
         {{0xFC10, 0x100}, {0xFF00, 0xF0}},
         0xFC00,
         8,
         {"Aligned StartAdress to: 0xFC00   [OK]", "Aligned EndAdress   [OK]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty title writes no marker line, which is why the image is expected under the data
        // processor alone.
        const FirmwareLoad load = loadFirmwareText(sectionText("", c.blocks), "f.TiHex");
        ASSERT_TRUE(load.ok) << logText(load);
        // Has to be an ASSERT: the image is dereferenced two lines further down, and an empty one
        // must end the test first.
        ASSERT_TRUE(load.images[kDataProcessor]);
        EXPECT_FALSE(load.images[kMainProcessor]);
        const ProcessorImage& image = *load.images[kDataProcessor];
        EXPECT_EQ(image.start, c.start);
        EXPECT_EQ(image.end(), kMemoryEnd);
        EXPECT_EQ(image.pages(), c.pages);
        expectImageBytes(image, c.blocks);
        // Each expected line has to be present, but the log may hold others; the cases list only
        // the lines that matter to them.
        for (const auto& line : c.lines)
            EXPECT_TRUE(hasLine(load, line)) << line << "\n" << logText(load);
        // With a single image the counter equals its own page count; with two it is their sum.
        EXPECT_EQ(load.counters, "P:" + std::to_string(c.pages));
    }
}

TEST(FirmwareFile, FailsItsChecksWithTheirLogLines) {
    struct Case {
        const char* name;
        std::string text;
        std::string line;
    };
    // The range lines name the end address the check saw. 0xE000 + 0x1000 gives 0xF000, short of
    // the memory's end. 0xFF00 + 0x200 gives 0x10100, which appears as 0x10200, the next multiple
    // of 0x200. With low records alone no block starts, and the end stays 0x0.
    const Case cases[] = {
        {"data ending at 0xEFFF", sectionText("", {{0xE000, 0x1000}}),
         "Datas Range: 0xF000   [ERROR]"},
        {"a section running past its memory", sectionText("", {{0xFF00, 0x200}}),
         "Datas Range: 0x10200   [ERROR]"},
        {"not a firmware file", "Dies ist keine Firmware.\n",
         "Firmware file contains no datablocks!   [ERROR]"},
        {"only low records", sectionText("", {{0x1000, 0x40}}), "Datas Range: 0x0   [ERROR]"},
        {"a block going backwards", sectionText("", {{0xFE00, 0x200}, {0xFC00, 0x200}}),
         "Read Block: @FC00   [ERROR]"},
        {"a data line that is not hex", "@FC00\n11 22 3G 44\nq\n", "Read Block: @FC00   [ERROR]"},
        {"a lone digit", "@FC00\n11 22 3\nq\n", "Read Block: @FC00   [ERROR]"},
        {"an address past the memory", "@10000\n11 22\nq\n", "Read Block: @10000   [ERROR]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FirmwareLoad load = loadFirmwareText(c.text, "f.TiHex");
        EXPECT_FALSE(load.ok);
        // A failed load must hand out no image at all, not even a partly built one.
        EXPECT_FALSE(load.images[0] || load.images[1]);
        // Compares the last line, so nothing may be logged after the check that failed.
        EXPECT_EQ(load.log.back(), c.line) << logText(load);
    }
}

TEST(FirmwareFile, SplitsSectionsByMarkerQAndEmptyLines) {
    // Marker lines are found in upper case; a section without marker is the data processor's.
    const std::string dp = sectionText("[dp data v1]", {{0xFC00, 0x400}});
    // The marker stands behind other text here and in lower case in dp; both must be recognised,
    // and the titles are expected back unchanged.
    const std::string mp = sectionText("xx [MP main v2]", {{0xF800, 0x800}});
    {
        // The main processor's section comes first in the text, so the order checked below cannot
        // simply come from the file.
        const FirmwareLoad load = loadFirmwareText(mp + dp, "f");
        ASSERT_TRUE(load.ok) << logText(load);
        EXPECT_EQ(load.images[kMainProcessor]->title, "xx [MP main v2]");
        EXPECT_EQ(load.images[kMainProcessor]->pages(), 16u);
        EXPECT_EQ(load.images[kDataProcessor]->title, "[dp data v1]");
        // 0x800 bytes are 16 pages and 0x400 bytes are 8, together 24.
        EXPECT_EQ(load.counters, "P:24");
        // The data processor is built first.
        const auto dpAt = std::find(load.log.begin(), load.log.end(), "[dp data v1]");
        const auto mpAt = std::find(load.log.begin(), load.log.end(), "xx [MP main v2]");
        EXPECT_LT(dpAt, mpAt);
    }
    for (const std::string& only : {dp, mp, sectionText("", {{0xFC00, 0x400}})}) {
        const FirmwareLoad load = loadFirmwareText(only, "f");
        ASSERT_TRUE(load.ok) << logText(load);
        // Two bools that differ mean exactly one image was built, whichever processor it belongs
        // to.
        EXPECT_NE(bool(load.images[kMainProcessor]), bool(load.images[kDataProcessor]));
    }
    // An empty line in the data ends the section: what follows it is no block of it.
    const std::string withGap = blocksText({{0xFC00, 0x200}}) + "\n" +
                                blocksText({{0xFE00, 0x200}}).substr(6) + "q\n";
    // substr(6) cuts off the "@FE00" line with its newline, so bare data lines follow the gap.
    // Were they still read, the block would reach 0x10000 and pass; stopping at the gap leaves the
    // end at 0xFC00 + 0x200 = 0xFE00.
    EXPECT_TRUE(hasLine(loadFirmwareText(withGap, "f"), "Datas Range: 0xFE00   [ERROR]"));
    // "q" ends the first section; a blank line between two sections does not hide the second;
    // a third section is not read.
    const FirmwareLoad two = loadFirmwareText(
        "\r\n" + dp + "\r\n\r\n" + mp + sectionText("[DP other]", {{0x8000, 0x10}}), "f");
    ASSERT_TRUE(two.ok) << logText(two);
    EXPECT_TRUE(two.images[kMainProcessor]);
    // 0xFC00 comes from the first section; the third one, also marked DP, would start at 0x8000.
    EXPECT_EQ(two.images[kDataProcessor]->start, 0xFC00u);
    // Low records count but start no block; the status shows the data processor's records.
    const FirmwareLoad low =
        loadFirmwareText(sectionText("", {{0x1000, 0x10}, {0xFC00, 0x400}}), "f");
    ASSERT_TRUE(low.ok) << logText(low);
    EXPECT_EQ(low.images[kDataProcessor]->records, 2);
    EXPECT_EQ(low.images[kDataProcessor]->start, 0xFC00u);
}

class FirmwareFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("velodat-fw-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, so the next test starts without leftover files.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FirmwareFiles, ReadsGzipOnlyWithItsExtensionAndMagic) {
    const std::string text = test::twoProcessorFirmware();
    // The same text loaded without any file is the reference for the images read from disk.
    const FirmwareLoad plain = loadFirmwareText(text, "x");
    ASSERT_TRUE(plain.ok);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"a.TiHez", test::gzipped(text), true},
        {"a.tihez", test::gzipped(text), true},
        {"a.gz", test::gzipped(text), true},
        {"a.TGZ", test::gzipped(text), true},
        {"plain.TiHez", text, true},             // no gzip magic: read as text
        {"packed.TiHex", test::gzipped(text), false}, // gzip bytes read as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir_ / c.name;
        test::writeFile(p, c.bytes);
        const FirmwareLoad load = loadFirmware(p.string());
        // Holds for packed.TiHex as well: reading the file succeeds there, and the load fails only
        // later, when the gzip bytes are taken as text.
        EXPECT_EQ(load.log.front(), "Read File: " + p.string() + "   [OK]");
        // Must be an ASSERT, since the loop below dereferences both images when a load is expected
        // to work.
        ASSERT_EQ(load.ok, c.ok) << logText(load);
        if (c.ok) {
            for (int t : {0, 1})
                EXPECT_EQ(load.images[t]->bytes, plain.images[t]->bytes);
        }
    }
}

// A damaged stream fails at "Read File" with its cause: no text, no image, nothing to flash.
// The cut at 600 bytes leaves a stream that inflates to the last whole byte and ends without its
// trailer; a flipped bit in the trailer leaves the text whole but its CRC-32 or length wrong.
TEST_F(FirmwareFiles, DamagedStreamsFailAtReadFileWithTheirCause) {
    const std::string packed = test::gzipped(test::twoProcessorFirmware());
    // Ensures that the cut at 600 really removes something; substr on a shorter stream would
    // return it whole.
    ASSERT_GT(packed.size(), 600u);
    // Returns a copy with the given bits inverted in one byte; fromEnd counts from 1, the last
    // byte. A gzip stream ends with four bytes of CRC-32 and four of length, low byte first, so 8
    // hits the CRC and 1 the top byte of the length.
    auto flipped = [&](std::size_t fromEnd, std::uint8_t bit) {
        std::string b = packed;
        b[b.size() - fromEnd] = char(b[b.size() - fromEnd] ^ bit);
        return b;
    };
    // One byte over the limit, but equal characters pack very small, so only the inflated size can
    // trigger the refusal.
    const std::string huge = test::gzipped(std::string(kMaxFirmwareText + 1, '0'));
    struct Case {
        const char* name;
        std::string bytes;
        // Only the beginning of the cause is compared. The case with a flipped data bit stops
        // after the colon, because zlib's message depends on what the bit turns into.
        const char* cause;
    };
    const Case cases[] = {
        {"cut at 600 bytes", packed.substr(0, 600), "gzip stream ends early: the file is cut"},
        {"cut in the trailer", packed.substr(0, packed.size() - 3),
         "gzip stream ends early: the file is cut"},
        {"CRC-32 flipped", flipped(8, 0x01), "gzip stream is damaged: incorrect data check"},
        {"length flipped", flipped(1, 0x80), "gzip stream is damaged: incorrect length check"},
        {"data bit flipped", flipped(packed.size() / 2, 0x10), "gzip stream is damaged: "},
        {"inflates past any firmware", huge, "gzip stream inflates larger than any firmware text"},
        {"plain file past any firmware", std::string(kMaxFirmwareText + 1, '0'),
         "file is larger than any firmware text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name picks the extension: names starting with "plain" are loaded as text, the
        // others go through the gzip path. Keep this in mind when renaming or adding cases.
        const fs::path p = dir_ / (std::string(c.name).starts_with("plain") ? "f.TiHex" : "f.TiHez");
        test::writeFile(p, c.bytes);
        const FirmwareLoad load = loadFirmware(p.string());
        EXPECT_FALSE(load.ok);
        EXPECT_FALSE(load.images[0] || load.images[1]);
        // A single line shows that the load stopped at reading and no text was parsed.
        ASSERT_EQ(load.log.size(), 1u) << logText(load);
        EXPECT_TRUE(load.log[0].starts_with("Read File: " + p.string() + "   [ERROR] (" + c.cause))
            << load.log[0];
    }

    // rfind with position 0 tests for a prefix, which leaves the cause after [ERROR] open.
    const FirmwareLoad missing = loadFirmware((dir_ / "none.TiHex").string());
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.log.front().rfind("Read File: " + (dir_ / "none.TiHex").string() +
                                            "   [ERROR]",
                                        0),
              0u);
}

// A text whose last line is not the closing "q" is flagged, whether or not its images build.
TEST(FirmwareFile, FlagsATextThatEndsWithoutItsQLine) {
    const std::string whole = test::twoProcessorFirmware();
    const std::string flag = "File ends without its \"q\" line: the file may be cut   [WARNING]";
    struct Case {
        const char* name;
        std::string text;
        bool unclosed;
        bool ok;
    };
    // The 200 characters cut from the last section are the "q" line, four data lines of 48 and two
    // more bytes: 66 bytes lost, data ending at 0xFF9E, still within reach of the end alignment.
    // The first 300 characters hold data only up to 0xFC6A, so that load fails its range check.
    const Case cases[] = {
        {"whole", whole, false, true},
        {"whole with blank lines after q", whole + "\n  \n", false, true},
        {"cut after the last data line", whole.substr(0, whole.rfind("q\n")), true, true},
        // The end alignment fills the lost bytes with 0xFF: only the flag tells.
        {"cut inside the last section", whole.substr(0, whole.size() - 200), true, true},
        {"cut inside the first section", whole.substr(0, 300), true, false},
        {"empty", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FirmwareLoad load = loadFirmwareText(c.text, "f.TiHex");
        EXPECT_EQ(load.unclosed, c.unclosed);
        EXPECT_EQ(load.ok, c.ok) << logText(load);
        // The warning must appear exactly when unclosed is set, also for loads that fail.
        EXPECT_EQ(hasLine(load, flag), c.unclosed) << logText(load);
    }
}

} // namespace
} // namespace vd::tav5flash
