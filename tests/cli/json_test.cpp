// The CLI's JSON: numbers as a reader expects them, texts escaped, and the strict reader.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "json.h"
#include "json_read.h"

namespace {
using namespace vd::cli;

TEST(CliJson, NumbersPrintAsWrittenAndReadBackTheSame) {
    // Floats print with just enough digits to read back as the same float. Near 2147483648 the
    // closest neighbours are 128 below and 256 above, so 2147483600, only 48 away, still reads
    // back as that value.
    const std::pair<float, const char*> floats[] = {
        {10.0f, "10"},           {510.0f, "510"},       {0.1f, "0.1"},
        {-3.25f, "-3.25"},       {1e-5f, "1e-05"},      {167.5f, "167.5"},
        {2147483648.0f, "2147483600"},                  {1e20f, "1e+20"},
        {FLT_MAX, "3.40282347e+38"},                    {-0.0f, "-0.0"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& [f, text] : floats) {
        EXPECT_EQ(jsonText(jsonNumber(f)), text) << f;
        // JSON has no NaN or infinity; they print as null, which strtof could not read back. For
        // -0.0 this comparison ignores the sign, so only the text check covers it.
        if (std::isfinite(f)) {
            EXPECT_EQ(std::strtof(text, nullptr), f) << text;
        }
    }
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; the literal is already rounded to
    // the even neighbour before jsonNumber gets it.
    const std::pair<double, const char*> doubles[] = {
        {45000.0, "45000"}, {39447.5, "39447.5"}, {0.1, "0.1"}, {1e300, "1e+300"},
        {9007199254740993.0, "9007199254740992"}, {1e16, "1e+16"},
    };
    for (const auto& [d, text] : doubles) EXPECT_EQ(jsonText(jsonNumber(d)), text) << d;
}

TEST(CliJson, WriterKeepsOrderEscapesAndNeverWritesBrokenUtf8) {
    JsonWriter w;
    w.beginObject().key("z").value(1).key("a").beginArray().value("x\"\\\n\x01").null();
    // The literal is split after \xfc because "be" would otherwise be read as more hex digits.
    // That lone byte is not valid UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
    w.beginObject().endObject().endArray().key("bytes").value(std::string("\xfc" "ber"));
    w.key("Grüße").value(true).endObject();
    EXPECT_EQ(w.str(), "{\"z\":1,\"a\":[\"x\\\"\\\\\\n\\u0001\",null,{}],"
                       "\"bytes\":\"\xef\xbf\xbd" "ber\",\"Grüße\":true}");
}

TEST(CliJson, ReaderRefusesWhatIsNotOneCleanValue) {
    // Columns count from 1: in {"a": 1} x the stray x is the tenth character.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"sEdAlt": 1, "sEdAlt": 2})", "\"sEdAlt\" is given twice in one object"},
        {R"({"Profiles": [{"a": 1}, {"b": 1, "b": 1}]})", "\"b\" is given twice in one object"},
        {"{\"k\\u001b\": 1, \"k\\u001b\": 1}", "\"k\\x1B\" is given twice in one object"},
        {R"({"a": 1} x)", "not JSON: parse error at line 1, column 10"},
        {"{\"a\": 1 // note\n}", "not JSON: parse error at line 1, column 9"},
        {"{\"a\": \"\xff\"}", "not JSON: parse error at line 1, column 8"},
        {"", "not JSON: parse error at line 1, column 1"},
    };
    for (const auto& [text, why] : refused) {
        std::string error;
        EXPECT_FALSE(parseJson(text, error)) << text;
        // Only the start is compared, so any further detail after the position may vary.
        EXPECT_TRUE(error.starts_with(why)) << text << ": " << error;
    }
    // The brackets balance, so depth is the sole reason for refusal.
    std::string deep(kMaxJsonDepth + 2, '[');
    deep += std::string(kMaxJsonDepth + 2, ']');
    std::string error;
    EXPECT_FALSE(parseJson(deep, error));
    EXPECT_EQ(error, "nested too deeply");

    // The same key in different objects is no repetition; file order is kept.
    const auto doc = parseJson(R"({"b": {"a": 1}, "a": [{"a": 2}, {"a": 3}]})", error);
    ASSERT_TRUE(doc) << error;
    // A reader that sorted its keys would give "a" first.
    EXPECT_EQ(doc->begin().key(), "b");
    EXPECT_EQ((*doc)["a"][1]["a"], 3);
}

} // namespace
