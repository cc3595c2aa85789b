// The firmware text reader and the log lines of a load.
#include <gtest/gtest.h>

#include <sstream>

#include "device/tav4pro/firmware_text.h"
#include "device/tav4pro/update_texts.h"
#include "firmware_file.h"

namespace vd::device::tav4pro {
namespace {

// Runs firmware texts held in memory through the reader and checks the outcome: the bytes of each
// segment, or the error with the segment it concerns and the count of segments loaded. Malformed
// lines are written out as literal strings, while sizes at the limits come from test::firmwareText
// and test::pattern. The last test hands such results on to loadLines and compares the German log
// with the expected lines, so the reader and its messages are checked together.
LoadResult read(const std::string& text) {
    std::istringstream in(text);
    return readFirmwareText(in);
}

TEST(FirmwareText, ReadsTheThreeSegments) {
    // 600 bytes make 37 full lines of 16 and one of 8, 40 bytes two full lines and one of 8, and
    // 32 bytes fill CODEh exactly from FFE0 to FFFF. Each segment has its own seed, so contents
    // that land in the wrong segment show up.
    const auto code1 = test::pattern(600, 1);
    const auto codeN = test::pattern(40, 2);
    const auto codeH = test::pattern(32, 3);
    const LoadResult r = read(test::firmwareText(code1, codeN, codeH));
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.segmentsLoaded, 3);
    EXPECT_EQ(r.image[Segment::Code1], code1);
    EXPECT_EQ(r.image[Segment::CodeN], codeN);
    EXPECT_EQ(r.image[Segment::CodeH], codeH);
}

TEST(FirmwareText, DataLineForms) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"only the low 8 bits count", "1A2", {0xA2}},
        {"a long number", "00000000000000FF 1", {0xFF, 0x01}},
        {"trailing and double blanks", "1  2 ", {0x01, 0x02}},
        {"lower case digits", "ab cD", {0xAB, 0xCD}},
        {"an empty line inside a segment", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("@8000\r\n") + c.line + "\r\n01\r\n@FC00\r\n02\r\n@FFE0\r\n03\r\nq\r\n";
        const LoadResult r = read(text);
        ASSERT_EQ(r.error, LoadError::None);
        std::vector<std::uint8_t> want = c.bytes;
        want.push_back(0x01);
        EXPECT_EQ(r.image[Segment::Code1], want);
    }
    // Lines ending in LF only read the same.
    EXPECT_EQ(read("@8000\n01\n@FC00\n02\n@FFE0\n03\nq\n").error, LoadError::None);
}

TEST(FirmwareText, Faults) {
    struct Case {
        const char* name;
        std::string text;
        LoadError error;
        Segment segment;
        // Counts the segments read to their end, even when a later check rejects one: CODEn with
        // 513 bytes gives 2 although the error is on CODEn, and an empty CODEh gives 3.
        int segmentsLoaded;
    };
    // All 300 characters are valid hex digits, so only the length can cause the format error.
    const std::string longLine(300, '1');
    // The oversized cases lie one byte past a limit. CODEn starts at FC00, so 1024 bytes reach
    // FFFF and 1025 overflow, while 512 bytes end right below FE00 and 513 touch the vectors.
    // CODEh has room for 32 bytes from FFE0. A file that ends before the next @ line or the q also
    // counts as an overflow.
    const Case cases[] = {
        {"a blank after @8000", "@8000 \r\n01\r\n@FC00\r\n02\r\n@FFE0\r\n03\r\nq\r\n",
         LoadError::MissingAddress, Segment::Code1, 0},
        {"not a firmware file", "hello\r\n", LoadError::MissingAddress, Segment::Code1, 0},
        {"an empty file", "", LoadError::MissingAddress, Segment::Code1, 0},
        {"CODEn at a wrong address", "@8000\r\n01\r\n@FD00\r\n02\r\n@FFE0\r\n03\r\nq\r\n",
         LoadError::MissingAddress, Segment::CodeN, 1},
        {"CODEh missing", "@8000\r\n01\r\n@FC00\r\n02\r\n@FFE1\r\n03\r\nq\r\n",
         LoadError::MissingAddress, Segment::CodeH, 2},
        {"a letter in a data line", "@8000\r\n01 0G\r\n@FC00\r\n", LoadError::Format,
         Segment::Code1, 0},
        {"a tab in a data line", "@8000\r\n01\r\n@FC00\r\n02\t03\r\n", LoadError::Format,
         Segment::CodeN, 1},
        {"an @ line inside CODEh", "@8000\r\n01\r\n@FC00\r\n02\r\n@FFE0\r\n@0000\r\n",
         LoadError::Format, Segment::CodeH, 2},
        {"a line longer than 255 characters", "@8000\r\n" + longLine + "\r\n", LoadError::Format,
         Segment::Code1, 0},
        {"the file ends inside CODE1", "@8000\r\n01 02\r\n", LoadError::Overflow,
         Segment::Code1, 0},
        {"the file ends inside CODEh", "@8000\r\n01\r\n@FC00\r\n02\r\n@FFE0\r\n03\r\n",
         LoadError::Overflow, Segment::CodeH, 2},
        {"CODEn past the end of memory",
         test::firmwareText({1}, test::pattern(1025, 0), {3}), LoadError::Overflow,
         Segment::CodeN, 1},
        {"CODEn into the vector segment at 0xFE00",
         test::firmwareText({1}, test::pattern(513, 0), {3}), LoadError::ReachesVectors,
         Segment::CodeN, 2},
        {"CODEh past the end of memory", test::firmwareText({1}, {2}, test::pattern(33, 0)),
         LoadError::Overflow, Segment::CodeH, 2},
        {"an empty CODEh", "@8000\r\n01\r\n@FC00\r\n02\r\n@FFE0\r\nq\r\n", LoadError::Empty,
         Segment::CodeH, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult r = read(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.segment, c.segment);
        EXPECT_EQ(r.segmentsLoaded, c.segmentsLoaded);
    }
}

TEST(FirmwareText, Code1HoldsAtMost32767Bytes) {
    const LoadResult fits = read(test::firmwareText(test::pattern(32767, 5), {2}, {3}));
    EXPECT_EQ(fits.error, LoadError::None);
    EXPECT_EQ(fits.image[Segment::Code1].size(), 32767u);
    // One byte too many stops the load, but the 32767 bytes taken before it stay in the image.
    const LoadResult over = read(test::firmwareText(test::pattern(32768, 5), {2}, {3}));
    EXPECT_EQ(over.error, LoadError::Overflow);
    EXPECT_EQ(over.segment, Segment::Code1);
    EXPECT_EQ(over.image[Segment::Code1].size(), 32767u);
}

TEST(FirmwareText, LoadLinesSayWhatWasReadAndWhatFailed) {
    const LoadResult ok = read(test::firmwareText(test::pattern(3, 0), {1, 2}, {3}));
    const std::vector<std::string> okLines = {
        "Lade Daten aus Datei 'fw.txt'",
        "Lade Daten des Segmentes CODE1",
        "Daten des Segmentes CODE1 geladen (3 Byte)",
        "Lade Daten des Segmentes CODEn",
        "Daten des Segmentes CODEn geladen (2 Byte)",
        "Lade Daten des Segmentes CODEh",
        "Daten des Segmentes CODEh geladen (1 Byte)",
        "Laden der Daten erfolgreich abgeschlossen.",
        "------------",
        "Bitte schalten Sie Ihren TAV4Pro/TAV4000 in den Kommunikationsmodus!",
        "Starten Sie danach die Aktualisierung!",
        "------------",
    };
    EXPECT_EQ(loadLines("fw.txt", ok), okLines);

    // The blank makes the address line invalid before CODE1 begins, so the log has no line that
    // announces the segment.
    const LoadResult blank = read("@8000 \r\n");
    EXPECT_EQ(loadLines("fw.txt", blank),
              (std::vector<std::string>{
                  "Lade Daten aus Datei 'fw.txt'",
                  "Fehler: Adresse @8000 des Segmentes CODE1 fehlt  (Übertragung abgebrochen)!"}));

    // The faulty line is quoted in the log without its CR LF, after the lines of the segment that
    // did load.
    const LoadResult format = read("@8000\r\n01\r\n@FC00\r\nxy\r\n");
    const std::vector<std::string> formatLines = {
        "Lade Daten aus Datei 'fw.txt'",
        "Lade Daten des Segmentes CODE1",
        "Daten des Segmentes CODE1 geladen (1 Byte)",
        "Lade Daten des Segmentes CODEn",
        "Fehler: Formatfehler in Zeile 'xy'  (Übertragung abgebrochen)!",
    };
    EXPECT_EQ(loadLines("fw.txt", format), formatLines);

    // 600 bytes from FC00 end at FE57, 88 past the 512 allowed. The segment is logged as loaded
    // first, because its length is judged against the vectors only after it has been read.
    const LoadResult vectors = read(test::firmwareText({1}, test::pattern(600, 0), {3}));
    EXPECT_EQ(loadLines("fw.txt", vectors),
              (std::vector<std::string>{
                  "Lade Daten aus Datei 'fw.txt'", "Lade Daten des Segmentes CODE1",
                  "Daten des Segmentes CODE1 geladen (1 Byte)", "Lade Daten des Segmentes CODEn",
                  "Daten des Segmentes CODEn geladen (600 Byte)",
                  "Fehler: Segment CODEn ist 600 Byte lang und reicht über FE00 in das Segment der "
                  "Interrupt-Vektoren, das die Aktualisierung danach löscht; erlaubt sind 512 Byte  "
                  "(Übertragung abgebrochen)!"}));

    // The file ends inside CODE1, which the log reports with the same overflow message as too many
    // bytes.
    const LoadResult over = read("@8000\r\n01\r\n");
    EXPECT_EQ(loadLines("fw.txt", over).back(),
              "Fehler: Speicherüberlauf CODE1  (Übertragung abgebrochen)!");
}

} // namespace
} // namespace vd::device::tav4pro
