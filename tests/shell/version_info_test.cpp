/*
 * Checks the reader that finds a version block inside a file and takes numbers, flags and strings
 * from it. One test reads the block built into this very program; the others assemble bytes with
 * block(), store them with writeFile() and open the result. A block is the marker, then key=value
 * entries each ended by a zero byte, then one more zero byte. A damaged block must leave the
 * reader invalid unless a good one follows.
 */
#include "platform/version_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Puts a block into this program; the first test gets the two strings back as file description and
// original file name.
VD_VERSION_BLOCK("Velodat tests", "shell_version_test");

namespace vd::platform {
namespace {

using Info = TMyFileVersionInfo;

// The temporary stream closes at the end of its statement, so the bytes are on disk before the
// path is returned. An existing file is overwritten, which lets the cases below share one name.
std::string writeFile(const char* name, const std::string& bytes) {
    auto path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

const std::string kMarker = std::string(VD_VERSION_MARKER);

// The entries bring their own zero bytes; only the closing one is added here. Callers need the s
// suffix on literals, as a plain C string would end at the first zero and lose the entries after
// it.
std::string block(const std::string& entries) {
    return kMarker + entries + std::string(1, '\0');
}

TEST(VersionInfo, ReadsTheBlockOfTheRunningProgram) {
    Info info("/proc/self/exe");
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.Major(), 2);
    EXPECT_EQ(info.Minor(), 3);
    EXPECT_EQ(info.Build(), VELODAT_VERSION_BUILD);
    EXPECT_EQ(info.GetString(Info::kProductName), "Velodat");
    EXPECT_EQ(info.GetString(Info::kFileDescription), "Velodat tests");
    EXPECT_EQ(info.GetString(Info::kLanguage), "Deutsch (Deutschland)");
    EXPECT_EQ(info.GetString(Info::kNamed, "OriginalFilename"), "shell_version_test");
    EXPECT_EQ(info.GetString(Info::kComments), "");
    // An index out of range, above or below, gives an empty string just as an absent entry does.
    EXPECT_EQ(info.GetString(14), "");
    EXPECT_EQ(info.GetString(-1), "");
}

TEST(VersionInfo, NumbersAndPrereleaseFlag) {
    using namespace std::string_literals;
    Info info(
        writeFile("pre.bin", "junk"s + block("FileVersion=7.12.3.456\0FileFlags=2\0"s) + "tail"));
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.Major(), 7);
    EXPECT_EQ(info.Minor(), 12);
    EXPECT_EQ(info.Build(), 456);
    EXPECT_TRUE(info.IsPrerelease());
}

TEST(VersionInfo, DamagedBlocksAreSkippedOrRejected) {
    using namespace std::string_literals;
    const std::string good = block("FileVersion=2.3.0.9\0"s);
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    };
    // Each bad case breaks one rule. The part 70000, for example, does not fit into 16 bits, whose
    // largest value is 65535. The last case shows that the search goes on to the next marker after
    // a damaged block.
    const Case cases[] = {
        {"no block", "plain bytes", false},
        {"empty file", "", false},
        {"marker at the end", "abc" + kMarker, false},
        {"unterminated entry", kMarker + "FileVersion=2.3.0.9", false},
        {"no file version", block("ProductName=X\0"s), false},
        {"three-part version", block("FileVersion=2.3.9\0"s), false},
        {"version part too large", block("FileVersion=2.3.0.70000\0"s), false},
        {"entry without key", block("=x\0FileVersion=2.3.0.9\0"s), false},
        {"bad flags", block("FileVersion=2.3.0.9\0FileFlags=x\0"s), false},
        {"damaged block before a good one", kMarker + "garbage\0"s + good, true},
    };
    for (const auto& c : cases) {
        Info info(writeFile("case.bin", c.bytes));
        EXPECT_EQ(info.IsValid(), c.valid) << c.what;
        if (!info.IsValid()) {
            EXPECT_EQ(info.GetString(Info::kFileVersion), "") << c.what;
        }
    }
    EXPECT_FALSE(Info("/nonexistent/velodat").IsValid());
}

TEST(VersionInfo, BlockAcrossTheReadChunks) {
    using namespace std::string_literals;
    // The reader takes the file in 1 MiB pieces: the marker, or the block after it, may straddle
    // the border between two of them.
    for (std::size_t before : {std::size_t(1 << 20) - 5, std::size_t(1 << 20) - 100}) {
        // 1048571 filler bytes put the start of the marker five bytes before the border at
        // 1048576.
        std::string bytes(before, 'x');
        bytes += block("FileVersion=2.3.0.4\0"s);
        Info info(writeFile("big.bin", bytes));
        ASSERT_TRUE(info.IsValid()) << before;
        EXPECT_EQ(info.Build(), 4);
    }
}

} // namespace
} // namespace vd::platform
