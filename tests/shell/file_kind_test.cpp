/*
 * Checks that a file is recognised by its first bytes and not by its name. A table of heads goes
 * straight to fileKindOf(), and a second test writes files with misleading names and passes their
 * paths to fileKind(). Unknown content, an empty file and a path that cannot be read as a file
 * give FileKind::None.
 */
#include "shell/core/file_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vd::shell {
namespace {

// Returns a view without copying, so the string must outlive the call that uses it.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string withMagicAt(std::size_t pos) {
    std::string s(pos, '\0'); // raw files are binary: zero bytes before the magic
    // The bytes behind the magic keep the cases near position 250 from failing merely because the
    // data ends too early.
    return s + "AFRO" + std::string(300, 'x');
}

struct KindCase {
    const char* what;
    std::string head;
    FileKind kind;
};

TEST(FileKind, FirstLineDecides) {
    // The magic may start at 249 but not at 250. The zip case passes its length of 8, because its
    // bytes include zeros, which would end a plain C string.
    const KindCase cases[] = {
        {"tour file", "Velodat - Tour V3\r\nmore", FileKind::Tour},
        {"VX text file", "VXFile 4\n", FileKind::VxText},
        {"zip archive", std::string("PK\x03\x04\x14\0\0\0", 8), FileKind::Zip},
        {"magic at 0", withMagicAt(0), FileKind::Raw},
        {"magic at 100", withMagicAt(100), FileKind::Raw},
        {"magic at 249", withMagicAt(249), FileKind::Raw},
        {"magic at 250", withMagicAt(250), FileKind::None},
        {"magic after a line feed", "abc\nAFRO", FileKind::None},
        {"magic cut by the end", std::string(10, ' ') + "AFR", FileKind::None},
        {"tour text not at the start", " Velodat - Tour", FileKind::None},
        {"tour test runs before the raw test", "Velodat - Tour AFRO", FileKind::Tour},
        {"short zip marker", "PK\x03", FileKind::None},
        {"unknown", "hello\n", FileKind::None},
        {"empty", "", FileKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileKindOf(bytesOf(c.head)), c.kind) << c.what;
}

TEST(FileKind, ContentNotNameDecides) {
    auto dir = std::filesystem::path(testing::TempDir()) / "file_kind_test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& content) {
        auto p = dir / name;
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // and closed before its path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    };
    EXPECT_EQ(fileKind(write("tour.dat", "Velodat - Tour V3\n")), FileKind::Tour);
    EXPECT_EQ(fileKind(write("raw.tur", withMagicAt(100))), FileKind::Raw);
    EXPECT_EQ(fileKind(write("empty.dat", "")), FileKind::None);
    EXPECT_EQ(fileKind((dir / "missing.dat").string()), FileKind::None);
    // A folder exists but has no content to read, so it must give None like the missing file.
    EXPECT_EQ(fileKind(dir.string()), FileKind::None);
}

} // namespace
} // namespace vd::shell
