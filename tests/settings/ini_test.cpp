/*
 * Checks IniFile: how lines are read, what set() does to the text, and how save() puts it on disk.
 * Reading and writing rules are tested on text alone through setText() and text(), while the tests
 * of load() and save() work in a folder of their own that the fixture makes and removes. load()
 * has to come before save(), since it is what gives the object its path, even when there is no
 * file yet. The tests of failed saves look at the folder as well as at the result, so that no
 * half-written or temporary file goes unnoticed.
 */
#include "platform/ini.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vd::platform::IniFile;

namespace {

// A fresh folder per test, removed afterwards.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velodat_ini_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test that stopped while the folder was write-protected would block its removal, so the
        // rights come back first. The error codes keep a failure here from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void writeBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename());
        return names;
    }

    fs::path dir_;
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndSaveCreatesFolderAndFile) {
    IniFile ini;
    const fs::path path = dir_ / "Zirko" / "Velodat" / "velodat.ini";
    // A missing file is no error: load() keeps the path and get() answers with the defaults.
    // save() then makes both folders.
    EXPECT_TRUE(ini.load(path));
    EXPECT_EQ(ini.get("OPTIONS", "COM", "1"), "1");
    ini.set("OPTIONS", "COM", "4");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(path), "[OPTIONS]\nCOM=4\n");
}

TEST_F(IniFileTest, WindowsFileReadsWithItsRules) {
    IniFile ini;
    ASSERT_TRUE(ini.load(std::string(VELODAT_TEST_DATA) + "/settings/windows.ini"));
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"OPTIONS", "COM", "3"},                            // mixed case section and key
        {"options", "BITMAP", "C:\\Bilder\\Logo Team.bmp"}, // quotes and blanks stripped
        {"USER", "NAME", "M\u00fcller"},                    // Windows-1252 umlaut
        {"User", "UNION", "RV Stra\u00dfe \u20ac Team"},    // 0x80 is the euro sign
        {"DEVICE", "baud", "9600"},                         // no CR left at the end
        {"USER", "MATERIAL", "<default>"},                  // missing key
        {"NOSUCH", "COM", "<default>"},                     // missing section
        {"Velodat settings", "x", "<default>"},             // a comment is no section
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.get(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, ReadingRulesForSingleLines) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[S]\nK=\n", ""},                       // present but empty is not the default
        {"[S]\nK=\"\"\n", ""},                   // an empty quoted value
        {"[S]\nK=\"a\n", "\"a"},                 // one quote alone stays
        {"[S]\nK=\"a\"b\"\n", "a\"b"},           // only the outer pair goes
        {"[S]\nK=a=b\n", "a=b"},                 // the first '=' ends the key
        {"[S]\n\tK\t=\t v \t\n", "v"},           // tabs count as blanks
        {"  [ s ]  \nk=1\n", "1"},               // blanks around and inside the brackets
        {"[S]\nK=first\nK=second\n", "first"},   // the first key wins
        {"[S]\nX=1\n[S]\nK=2\n", "<d>"},         // only the first section of a name is read
        {"[S]\n;K=1\n", "<d>"},                  // a commented key
        {"[S\nK=5\n", "5"},                      // a header without ']'
        {"\xEF\xBB\xBF[S]\r\nK=9\r\n", "9"},     // byte order mark and CR LF
        {"[S]\nK=\xE4\xFC", "\xC3\xA4\xC3\xBC"}, // a line not UTF-8 is read as Windows-1252
        {"[S]\nK=\xC3\xA4", "\xC3\xA4"},         // a UTF-8 line stays; no line end at all
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.setText(c.text);
        EXPECT_EQ(ini.get("S", "K", "<d>"), c.expected) << c.text;
    }
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLine) {
    const std::string original = "; header comment\r\n"
                                 "[Options]\r\n"
                                 "Com = 3\r\n"
                                 "; keep me\r\n"
                                 "Extra=\"quoted\"\r\n"
                                 "\r\n"
                                 "[Device]\r\n"
                                 "Mode=1\r\n";
    IniFile ini;
    // Section and key are found whatever their case: OPTIONS and COM change the line Com under
    // [Options]. Lines that are added take the CR LF of the file, and a new section is set off by
    // an empty line.
    ini.setText(original);
    ini.set("OPTIONS", "COM", "-1");   // existing key: its spelling and blanks stay
    ini.set("OPTIONS", "FILTER", "2"); // new key: at the end of its section, before the blank
    ini.set("REGION", "DIST", "1");    // new section: at the end of the file
    EXPECT_EQ(ini.text(), "; header comment\r\n"
                          "[Options]\r\n"
                          "Com = -1\r\n"
                          "; keep me\r\n"
                          "Extra=\"quoted\"\r\n"
                          "FILTER=2\r\n"
                          "\r\n"
                          "[Device]\r\n"
                          "Mode=1\r\n"
                          "\r\n"
                          "[REGION]\r\n"
                          "DIST=1\r\n");
}

// Reading strips outer blanks and one outer pair of quotes, so set() has to protect values that
// carry them, such as "in quotes" or blanks at the ends.
TEST_F(IniFileTest, ValuesReadBackAsWritten) {
    const std::string values[] = {
        "plain", "", "  lead and trail  ", "\"in quotes\"", "\"", "a\"b", "tab\t", "M\u00fcller",
    };
    for (const std::string& v : values) {
        IniFile ini;
        ini.set("USER", "NAME", v);
        IniFile again;
        // The value is read from the text by a second object, so the check covers what would reach
        // the file and not what the first one remembers.
        again.setText(ini.text());
        EXPECT_EQ(again.get("USER", "NAME", "<d>"), v) << '[' << v << ']';
    }
}

TEST_F(IniFileTest, ALineBreakInAValueCannotAddKeysOrSections) {
    IniFile ini;
    ini.set("USER", "NAME", "Eve\r\n[DEVICE]\nMODE=0");
    IniFile again;
    again.setText(ini.text());
    EXPECT_EQ(again.get("DEVICE", "MODE", "<d>"), "<d>");
    // CR and LF each become one blank, so the pair after Eve leaves two and the single LF one; the
    // bracket is then inside the value and starts no section.
    EXPECT_EQ(again.get("USER", "NAME", "<d>"), "Eve  [DEVICE] MODE=0");
}

// Blanks, an optional minus and digits are read up to the first other character; no digit right
// after the sign means 0, as in "- 5". Beyond the signed range the value wraps at 32 bits:
// 4294967295 = 2^32 - 1 gives -1.
TEST_F(IniFileTest, LeadingInt) {
    struct Case {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"\t12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"4800 Baud", 4800},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN}, // unsigned text of the same 32 bits
        {"4294967295", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::leadingInt(c.text), c.expected) << c.text;
}

// plain is a file, so no folder can be made below it. load() still succeeds, as nothing is there
// to read, and it is save() that has to fail.
TEST_F(IniFileTest, SaveBelowAFileFailsAndWritesNothing) {
    writeBytes(dir_ / "plain", "x");
    IniFile ini;
    ASSERT_TRUE(ini.load(dir_ / "plain" / "sub" / "velodat.ini"));
    ini.set("OPTIONS", "COM", "2");
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(entries(), std::vector<std::string>{"plain"});
}

TEST_F(IniFileTest, SaveToUnwritableFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path path = dir_ / "velodat.ini";
    writeBytes(path, "[OPTIONS]\nCOM=1\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ini.set("OPTIONS", "COM", "2");
    // Without write permission on the folder no new file can be made in it or renamed there,
    // though velodat.ini itself could still be written: save() does not fall back to writing it in
    // place.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(ini.save());
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(readBytes(path), "[OPTIONS]\nCOM=1\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"velodat.ini"});
}

TEST_F(IniFileTest, AFailedRenameLeavesNoTemporaryFile) {
    const fs::path path = dir_ / "velodat.ini";
    writeBytes(path, "[A]\nx=1\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    // The file gives way to a folder after load() has succeeded, so that only the last step of
    // save() fails, when its temporary file is already written.
    fs::remove(path);
    fs::create_directories(path / "busy"); // rename cannot replace a folder that holds files
    ini.set("A", "x", "2");
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(entries(), std::vector<std::string>{"velodat.ini"});
    EXPECT_TRUE(fs::is_directory(path / "busy"));
}

TEST_F(IniFileTest, SaveReplacesTheFileAndKeepsItsPermissions) {
    const fs::path path = dir_ / "velodat.ini";
    writeBytes(path, "[A]\r\nx=1\r\n");
    // Owner-only rights are narrower than a newly created file usually gets, so finding them
    // afterwards shows that save() carried them over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ini.set("A", "y", "2");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(path), "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(), std::vector<std::string>{"velodat.ini"});
}

TEST_F(IniFileTest, SaveThroughASymbolicLinkKeepsTheLink) {
    const fs::path real = dir_ / "real.ini", link = dir_ / "link.ini";
    writeBytes(real, "[A]\nx=1\n");
    fs::create_symlink(real, link);
    IniFile ini;
    ASSERT_TRUE(ini.load(link));
    ini.set("A", "x", "2");
    ASSERT_TRUE(ini.save());
    // Renaming onto the link's own name would replace the link by a plain file, so save() has to
    // write to the file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "[A]\nx=2\n");
}

TEST_F(IniFileTest, AnUnreadableFileIsNeverReplaced) {
    const fs::path path = dir_ / "velodat.ini"; // a folder where the file should be
    fs::create_directory(path);
    IniFile ini;
    // Unlike a missing file, something that is there but cannot be read makes load() fail. After
    // that save() refuses even with a new value set, as it would replace contents the object never
    // saw.
    EXPECT_FALSE(ini.load(path));
    EXPECT_EQ(ini.get("OPTIONS", "COM", "1"), "1");
    ini.set("OPTIONS", "COM", "2");
    EXPECT_FALSE(ini.save());
    EXPECT_TRUE(fs::is_directory(path));
}

} // namespace
