// Reading VX recordings and converting them into VX text files and tour-list lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "recording_builder.h"
#include "vx/core/conversion.h"
#include "vx/core/recording.h"
#include "vx/core/text_file.h"

namespace vd::vx {
namespace {

using test::HeaderSpec;
using test::Record;

// A failed read is reported with EXPECT, because ASSERT needs a function that returns void; the
// conversion then still runs on whatever rec holds. Look at this failure first when a test using
// convert also reports wrong rows.
VxTour convert(const std::vector<std::uint8_t>& bytes) {
    VxRecording rec;
    EXPECT_EQ(readRecording(bytes, rec), Status::Ok);
    return convertRecording(rec);
}

std::vector<int> elapsedTimes(const VxTour& tour) {
    std::vector<int> out;
    for (const auto& l : tour.lines) out.push_back(l.elapsed);
    return out;
}

// A path that cannot be opened gives an empty vector and no error here, so a missing sample shows
// up in the caller's expectations. Binary mode keeps the bytes as they are on disk.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(VxConversion, SampleRecordingGivesTheTextFileByteForByte) {
    // Speed spike (1800 after 200), altitude field 1030 (-6 ft), cadence spike (250 after 80),
    // negative temperature, a marker, and a closing row 10 s after the last record.
    const std::string expected =
        "VXFile\r\n4\r\n"
        "4\t191\t05.12.2007\t10:00:00\t1\t05.12.2007\t10:00:50\t210\t00:00:50\t0\r\n"
        "22\r\n3\r\n"
        "0\t36000\t0\t0\t120\t194\t0\t80\t15\r\n"
        "20\t36020\t11\t2000\t120\t194\t0\t80\t15\r\n"
        "40\t36040\t22\t2000\t125\t192\t1\t80\t-5\r\n"
        "50\t36050\t22\t2000\t125\t192\t0\t80\t-5\r\n";
    // Distance counts in 0.01 km: 20 s at 20.00 km/h is 0.111 km, so the rows hold 11 and then 22.
    // The closing row repeats the values of the row before it but clears the marker.
    VxTour tour = convert(fileBytes(VELODAT_TEST_DATA "/vx/sample.dat"));
    EXPECT_EQ(textFileContent(tour), expected);
    EXPECT_EQ(tourListLine("VX2007_ 51207_003.dat", tour),
              "VX2007_ 51207_003.dat\t05.12.2007\t10:00:00\t00:00:50\t22\t191\t1\r\n");
}

// Row 0 is the start and row i belongs to record i, 20 s apart. A short duration cuts records off:
// 40 s with three records ends at 40. A long one can add a closing row, but not when the gap has
// grown to 60 s.
TEST(VxConversion, DurationDecidesRowsAndClosingRow) {
    struct Case {
        int durationS;
        int records;
        std::vector<int> elapsed;
    };
    const Case cases[] = {
        {0, 3, {0, 20}},          // C = 1
        {40, 3, {0, 20, 40}},     // no closing row
        {50, 3, {0, 20, 40, 50}}, // closing row at the duration
        {100, 2, {0, 20, 40}},    // end marker 60 s before the duration: no closing row
        {80, 2, {0, 20, 40, 80}}, // end marker 40 s before: closing row
    };
    for (const Case& c : cases) {
        HeaderSpec h;
        // The start stays at the default 10:00:00, so the end time alone sets the duration; 100 s
        // becomes 10:01:40.
        h.endTime = {10, c.durationS / 60, c.durationS % 60};
        VxTour tour = convert(test::recording(h, std::vector<Record>(c.records, Record{100})));
        EXPECT_EQ(elapsedTimes(tour), c.elapsed) << "duration " << c.durationS;
        std::string text = textFileContent(tour);
        // The text file states the number of rows without the start row. For 50 s there are four
        // rows, so the searched text is a line with 3 followed by the start row, which begins with
        // 0.
        std::string countLine = "\r\n" + std::to_string(c.elapsed.size() - 1) + "\r\n0\t";
        EXPECT_NE(text.find(countLine), std::string::npos) << "duration " << c.durationS;
    }
}

TEST(VxConversion, SpeedAndCadenceSpikesTakeThePreviousValue) {
    struct Case {
        int first, second, expected;
    };
    // 1701 after 0 is replaced while 1700 after 1650 is kept, and 1750 stands when the speed
    // before it was already 1700. The pairs therefore pin the limit as well as the dependence on
    // the previous value.
    const Case speeds[] = {{200, 1800, 200}, {1700, 1750, 1750}, {0, 1701, 0}, {1650, 1700, 1700}};
    for (const Case& c : speeds) {
        HeaderSpec h;
        h.endTime = {10, 1, 0};
        VxTour tour = convert(test::recording(h, {Record{c.first}, Record{c.second}}));
        // lines[2] is the second record, since lines[0] is the start row. The factor 10 turns the
        // raw 0.1 km/h into 0.01 km/h, so 200 is expected as 2000.
        EXPECT_EQ(tour.lines[2].speed100, c.expected * 10) << c.first << " then " << c.second;
    }
    // 250 is dropped after 120 but kept after 200, and 245 is kept even after 0.
    const Case cadences[] = {{120, 250, 120}, {200, 250, 250}, {0, 245, 245}};
    for (const Case& c : cadences) {
        HeaderSpec h;
        h.endTime = {10, 1, 0};
        Record a, b;
        a.cadence = c.first;
        b.cadence = c.second;
        VxTour tour = convert(test::recording(h, {a, b}));
        EXPECT_EQ(tour.lines[2].cadence, c.expected) << c.first << " then " << c.second;
    }
}

TEST(VxConversion, AltitudeFieldsAndFeetToMetres) {
    struct Case {
        int field, changeFt;
    };
    // A field above 1024 is a descent of the amount over 1024, so 1030 is -6 and 2047 is -1023.
    // Exactly 1024 is the exception: it stays a climb of 1024 ft and does not become a zero
    // descent.
    for (Case c : {Case{1030, -6}, Case{1024, 1024}, Case{1025, -1}, Case{2047, -1023}, Case{7, 7}}) {
        Record r;
        r.altiField = c.field;
        VxRecording rec;
        ASSERT_EQ(readRecording(test::recording(HeaderSpec{}, {r}), rec), Status::Ok);
        EXPECT_EQ(rec.records.at(0).altiChangeFt, c.changeFt) << c.field;
    }
    // Negative values round by magnitude like positive ones: -51 ft is -15.54 m and gives -16, and
    // -6 ft is -1.83 m and gives -2.
    EXPECT_EQ(feetToMetres(625), 191); // just above 190.5
    EXPECT_EQ(feetToMetres(5), 2);
    EXPECT_EQ(feetToMetres(-51), -16);
    EXPECT_EQ(feetToMetres(-6), -2);
    EXPECT_EQ(feetToMetres(1024), 312);

    HeaderSpec h;
    // The leading 1 makes the altitude negative and the rest counts from -1, so 50 means -51 ft.
    // The result tells the two readings apart, because -50 ft would round to -15 m.
    h.altiDigits = 100050; // -51 ft
    VxTour tour = convert(test::recording(h, {Record{}}));
    EXPECT_EQ(tour.startAltiM, -16);
}

TEST(VxConversion, EachAltitudeChangeIsRoundedOnItsOwn) {
    // +1 ft (0.3 m) three times stays at the start altitude; a sum would round to 1 m.
    HeaderSpec h;
    // One minute covers the three 20 s records, so the last row comes after the third change.
    h.endTime = {10, 1, 0};
    Record r;
    r.altiField = 1;
    VxTour tour = convert(test::recording(h, {r, r, r}));
    EXPECT_EQ(tour.lines.back().altiM, 0);
}

TEST(VxConversion, DurationAcrossMidnight) {
    struct Case {
        test::Date startDate;
        test::Time start;
        test::Date endDate;
        test::Time end;
        int seconds;
        const char* text;
    };
    // Across midnight the day is added: 10 minutes before and 10 minutes after give 1200 s. An end
    // before the start on the same day counts as the plain difference. From 10:00 to 11:00 the
    // next day durationS keeps the full 86400 + 3600 = 90000, while the text stops at 23:59:59.
    const Case cases[] = {
        {{2007, 12, 31}, {23, 50, 0}, {2008, 1, 1}, {0, 10, 0}, 1200, "00:20:00"},
        {{2007, 12, 5}, {11, 0, 0}, {2007, 12, 5}, {10, 0, 0}, 3600, "01:00:00"}, // |s2 - s1|
        {{2007, 12, 5}, {10, 0, 0}, {2007, 12, 6}, {11, 0, 0}, 90000, "23:59:59"},
    };
    for (const Case& c : cases) {
        HeaderSpec h;
        h.startDate = c.startDate;
        h.startTime = c.start;
        h.endDate = c.endDate;
        h.endTime = c.end;
        VxTour tour = convert(test::recording(h, {Record{}}));
        EXPECT_EQ(tour.durationS, c.seconds);
        EXPECT_EQ(tour.durationText, c.text);
    }
}

TEST(VxConversion, SecondOfDayIsNotWrappedAtMidnight) {
    HeaderSpec h;
    h.startDate = {2007, 12, 31};
    h.startTime = {23, 59, 50};
    h.endDate = {2008, 1, 1};
    h.endTime = {0, 0, 30};
    VxTour tour = convert(test::recording(h, {Record{}, Record{}}));
    ASSERT_EQ(tour.lines.size(), 3u);
    // 23:59:50 is second 86390, and the second record lies 40 s later at 86430. The value runs
    // past 86400, so it keeps rising through the tour.
    EXPECT_EQ(tour.lines[2].secondOfDay, 86390 + 40);
}

TEST(VxRecording, HeaderFields) {
    HeaderSpec h;
    h.mode = 0x31; // the high nibble is not part of the mode
    // The two bytes differ so that reading them in the wrong order would give 0x0201 and fail.
    h.blockCount = 0x0102;
    h.odometerDigits = 210; // 0002.10 km
    VxRecording rec;
    ASSERT_EQ(readRecording(test::recording(h, {}), rec), Status::Ok);
    EXPECT_EQ(rec.header.startDate, "05.12.2007");
    EXPECT_EQ(rec.header.mode, 1);
    EXPECT_EQ(rec.header.blockCount, 0x0102);
    EXPECT_EQ(rec.header.odometer100, 210);

    // rec is reused and still holds 210 from the read before, so this also checks that the reader
    // resets the odometer.
    h.mode = 2; // the odometer is read for the bike modes only
    ASSERT_EQ(readRecording(test::recording(h, {}), rec), Status::Ok);
    EXPECT_EQ(rec.header.odometer100, 0);
}

TEST(VxRecording, NonDecimalDigits) {
    auto bytes = test::recording(HeaderSpec{}, {Record{}});
    VxRecording rec;

    auto dateNibble = bytes;
    // Dates store the first digit in the low nibble, so 0xA1 reads as 1 followed by A.
    dateNibble[3] = 0xA1; // day digits "1A": dates are texts and pass unchanged
    ASSERT_EQ(readRecording(dateNibble, rec), Status::Ok);
    EXPECT_EQ(rec.header.startDate, "1A.12.2007");

    auto odometer = bytes;
    odometer[22] = 0x0C; // not decimal: reads as 0
    ASSERT_EQ(readRecording(odometer, rec), Status::Ok);
    EXPECT_EQ(rec.header.odometer100, 0);

    // Offsets 4 and 6 are the start hour and second, 7 and 9 the lowest and highest altitude digit
    // pairs, and 21 is the end second. Unlike the date and the odometer, these go into
    // calculations, and a bad digit rejects the recording.
    for (std::size_t offset : {4u, 6u, 7u, 9u, 21u}) {
        auto damaged = bytes;
        damaged[offset] = 0x0B; // a time or altitude digit that is no decimal digit
        EXPECT_EQ(readRecording(damaged, rec), Status::Damaged) << offset;
    }
    auto lateHour = bytes;
    // Both digits are decimal here, so it is the range of the hour that makes the recording
    // damaged.
    lateHour[4] = test::swappedBcd(2, 5); // 25 o'clock
    EXPECT_EQ(readRecording(lateHour, rec), Status::Damaged);
}

TEST(VxRecording, ZerosAreNoRecording) {
    VxRecording rec;
    EXPECT_EQ(readRecording(std::vector<std::uint8_t>(64, 0), rec), Status::NotMine);
    EXPECT_EQ(readRecording(std::vector<std::uint8_t>(kMaxRecordingBytes, 0), rec), Status::NotMine);
    // Only the whole date at zero: a recording of the year 2000 with zeros elsewhere is kept.
    auto bytes = std::vector<std::uint8_t>(64, 0);
    bytes[1] = 0x02;
    EXPECT_EQ(readRecording(bytes, rec), Status::Ok);
}

TEST(VxRecording, RecordsEndAtMarkerOrAtFileEnd) {
    Record r;
    r.speedRaw = 0x7FF;
    r.heartRate = 0xFF;
    r.marker = true;
    r.temperature = -127;
    // Without the end marker the file stops right after the records, so the file end has to finish
    // the reading. The first record holds extreme values, and its last byte is 0xFF, yet it must
    // not be taken for the marker.
    auto bytes = test::recording(HeaderSpec{}, {r, Record{}}, false);
    // A record has six bytes, so these five are one short.
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5}); // a partial record is no record
    VxRecording rec;
    ASSERT_EQ(readRecording(bytes, rec), Status::Ok);
    ASSERT_EQ(rec.records.size(), 2u);
    EXPECT_EQ(rec.records[0].speedRaw, 0x7FF);
    EXPECT_EQ(rec.records[0].heartRate, 0xFF);
    EXPECT_TRUE(rec.records[0].marker);
    EXPECT_EQ(rec.records[0].temperature, -127);

    auto marked = test::recording(HeaderSpec{}, {Record{}});
    // The header takes 26 bytes and the one record ends at 32, where the marker begins. Bytes 38
    // to 43 are the slot after the first marker slot; as zeros they would pass for a record if
    // reading went on.
    std::fill(marked.begin() + 38, marked.begin() + 44, 0); // after the end marker: not read
    ASSERT_EQ(readRecording(marked, rec), Status::Ok);
    EXPECT_EQ(rec.records.size(), 1u);

    // 25 bytes are one short of the header. The length is decided before the zero date, since 64
    // zero bytes give NotMine.
    EXPECT_EQ(readRecording(std::vector<std::uint8_t>(25, 0), rec), Status::Damaged);
}

TEST(VxConversion, RecordingWithoutRecordsHoldsOneRow) {
    HeaderSpec h;
    h.altiDigits = 625;
    h.endTime = {10, 5, 0};
    VxTour tour = convert(test::recording(h, {}));
    // The five minutes in the header add no closing row when there are no records, so the stated
    // row count is 0 and the start altitude is still written.
    ASSERT_EQ(tour.lines.size(), 1u);
    EXPECT_EQ(tour.lines[0].elapsed, 0);
    EXPECT_EQ(tour.lines[0].altiM, 191);
    EXPECT_NE(textFileContent(tour).find("\r\n0\r\n0\t36000\t0\t0\t0\t191\t0\t0\t0\r\n"), std::string::npos);
}

} // namespace
} // namespace vd::vx
