/*
 * Pins down the text helpers behind the tour files: number formatting, Windows-1252 and UTF-8
 * conversion, case folding, line-wise reading of a byte buffer and parsing of single fields. The
 * tests share no state. Inside the reader test the order of calls matters, since each read starts
 * where the one before stopped.
 */
#include <gtest/gtest.h>

#include "common/number_format.h"
#include "common/text_codec.h"
#include "tour/files/my_file.h"
#include "tour/files/text_fields.h"

using namespace vd;
using namespace vd::tour;

TEST(FormatGeneral6, SixSignificantDigitsLikeTheFiles) {
    struct {
        double v;
        const char* text;
    } cases[] = {{134.568, "134.568"}, {0, "0"},          {1e6, "1e+06"},   {123456.7, "123457"},
                 {-2.5, "-2.5"},       {0.0001234, "0.0001234"}, {1e-5, "1e-05"}, {19.71534, "19.7153"},
                 {3.4028234663852886e38, "3.40282e+38"}};
    // The table sits on both sides of the switch to exponents: 0.0001234 stays plain while 1e-5
    // does not, and 123456.7 rounds to 123457 while 1e6 has a digit too many.
    for (const auto& c : cases) EXPECT_EQ(formatGeneral6(c.v), c.text) << c.v;
}

TEST(TextCodec, Windows1252RoundTripsEveryByte) {
    EXPECT_EQ(cp1252ToUtf8("Gr\xFC\xDF \x80 \x96"), "Grüß € –");
    EXPECT_EQ(utf8ToCp1252("Grüß € –"), "Gr\xFC\xDF \x80 \x96");
    // One question mark per character, not per byte: the two characters take six bytes in UTF-8.
    EXPECT_EQ(utf8ToCp1252("日本"), "??");
    // The literal is split because b is a hex digit and would otherwise join the escape.
    EXPECT_EQ(utf8ToCp1252("a\xFC" "b"), "a\xFC" "b"); // not UTF-8: taken as it stands
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(TextCodec, FoldCaseMakesCapitalsSmall) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Schauinsland", "schauinsland"},
        {"KÖLN ÄUSSERE ÜBER", "köln äussere über"},
        {"ŁÓDŹ ŽĎÁR Œuvre Ÿ", "łódź žďár œuvre ÿ"},
        {"ΑΘΉΝΑ ΜΟΣΚΒΑ ΣΑΣ МОСКВА ЁЖ", "αθήνα μοσκβα σας москва ёж"},
        // ß, × and ÷ have no capital of their own here and stay as they are.
        {"Straße × ÷", "straße × ÷"},
    };
    // Both sides are folded, so final ς and σ must come out alike for ΣΑΣ to match σας.
    for (const auto& c : cases)
        EXPECT_EQ(foldCase(c.text), foldCase(c.folded)) << c.text;
    // Comparing two folded texts cannot show which case they end in, so one result is fixed here.
    EXPECT_EQ(foldCase("MÜNCHEN"), std::u32string(U"münchen"));
    // A byte that is not UTF-8 matches only itself, never a letter.
    EXPECT_NE(foldCase("K\xD6LN"), foldCase("KÖLN"));
    EXPECT_EQ(foldCase("K\xD6LN").size(), 4u);
}

TEST(MyFile, ReadsLinesAndBlocksWithinTheBuffer) {
    const std::string data = "eins\r\nzwei\n" + std::string(305, 'x') + "\nBIN\nrest";
    TMyFile f(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    std::string line;
    EXPECT_TRUE(f.ReadLine(line));
    EXPECT_EQ(line, "eins\r"); // a carriage return stays part of the line
    EXPECT_TRUE(f.ReadLine(line));
    EXPECT_EQ(line, "zwei");
    EXPECT_TRUE(f.ReadLine(line)); // longer than 299 bytes: two lines
    EXPECT_EQ(line.size(), 299u);
    EXPECT_TRUE(f.ReadLine(line));
    EXPECT_EQ(line, "xxxxxx");
    // Takes BIN but not the line feed behind it, which the next ReadLine returns as an empty line.
    EXPECT_EQ(f.Read(3).size(), 3u);
    EXPECT_TRUE(f.ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(f.ReadLine(line)); // ends before a terminator
    EXPECT_EQ(line, "rest");
    EXPECT_EQ(f.Read(10).size(), 0u);

    const std::string crlf = "a\rb\r\nc";
    TMyFile g(std::span(reinterpret_cast<const std::uint8_t*>(crlf.data()), crlf.size()));
    // With a two-byte terminator the lone \r after a no longer ends the line.
    g.SetTerminator('\r', '\n');
    EXPECT_TRUE(g.ReadLine(line));
    EXPECT_EQ(line, "a\rb");
}

TEST(TextFields, NumbersDatesAndFields) {
    EXPECT_EQ(leadingInt("  -42abc"), -42);
    EXPECT_EQ(leadingInt("Reserve"), 0);
    EXPECT_EQ(leadingInt("99999999999"), 2147483647);
    EXPECT_DOUBLE_EQ(leadingNumber("160.7"), 160.7);
    EXPECT_FALSE(wholeInt("75kg"));
    EXPECT_EQ(*wholeInt(" 75 "), 75);

    EXPECT_TRUE(parseDate("05.03.2008"));
    EXPECT_TRUE(parseDate("29.02.2008"));
    EXPECT_FALSE(parseDate("29.02.2007"));
    EXPECT_FALSE(parseDate("05/03/2008"));
    EXPECT_FALSE(parseDate(""));
    // Times are fractions of a day: 14:07 is 50820 s of 86400.
    EXPECT_DOUBLE_EQ(*parseTime("14:07"), (14 * 3600 + 7 * 60) / 86400.0);
    EXPECT_DOUBLE_EQ(*parseTime("14:07:30"), (14 * 3600 + 7 * 60 + 30) / 86400.0);
    EXPECT_FALSE(parseTime("24:00"));
    EXPECT_FALSE(parseTime("14"));

    // Fields count from 1, and a field past the last is empty.
    EXPECT_EQ(tabField("a\tb\tc", 1), "a");
    EXPECT_EQ(tabField("a\tb\tc", 3), "c");
    EXPECT_EQ(tabField("a\tb\tc", 4), "");
    EXPECT_EQ(withoutCr("9\r"), "9");
}
