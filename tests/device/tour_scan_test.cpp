/*
 * Writes tours into a synthetic memory ring and checks the list that scanTours makes of it: which
 * tours appear, in what order, with which date, figures and start counters. The scan helper passes
 * image, device kind and header date on and collects the date issues that scanTours reports
 * through its callback. The header date supplies the year missing from the start records, so it is
 * part of the expected result in each test that checks a date.
 */
#include <gtest/gtest.h>

#include "device/core/tour_scan.h"
#include "image_builder.h"

using namespace vd;
using namespace vd::device;
using vd::device::test::ImageBuilder;
using vd::device::test::sampleWord;

namespace {

// Dereferences the result of encodeDate directly, so it may be called only with dates that exist.
DateTime day(int y, int m, int d) {
    return *encodeDate(y, m, d);
}

// Issues reach the caller only if a vector is passed; otherwise they are dropped and just the rows
// are returned.
std::vector<TourEntry> scan(const ImageBuilder& b, DeviceKind k, DeviceDate header,
                            std::vector<DateIssue>* issues = nullptr) {
    return scanTours(b.bytes, k, header, [&](const DateIssue& i) {
        if (issues)
            issues->push_back(i);
    });
}

} // namespace

// The limit of 120 s is inclusive and counts whole and partial records alike. The tour of 119 s is
// left out, so the first row is the one of 2 March.
TEST(TourScan, ListsToursOfTwoMinutesOrMore) {
    ImageBuilder b({1, 0});
    b.tour(3, 1, 10, 0, 0, 119); // 119 s
    b.tour(3, 2, 10, 0, 0, 120); // 6 samples of 20 s: 120 s
    b.tour(3, 3, 10, 0, 1, 0);   // one full record: 120 s, an empty partial record
    auto list = scan(b, {1, 0}, {2008, 3, 15});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].date, day(2008, 3, 2));
    EXPECT_EQ(list[0].recTimeS, 120);
    EXPECT_EQ(list[1].recTimeS, 120);
}

TEST(TourScan, FiguresOfATour) {
    ImageBuilder b({1, 0});
    // 2 full records and 45 s: 15 samples of 20 s and 5 s; 10 samples move 10 units.
    b.start(5, 6, 14, 37, 0x20);
    b.samples(20, 80, 0,
              {sampleWord(10, 1, 0), sampleWord(10, 1, 0), sampleWord(0, 1, 0), sampleWord(0, 1, 0),
               sampleWord(10, -3, 0), sampleWord(10, -3, 0)});
    b.samples(2, sampleWord(5, 0, 0));
    b.partial(20, 45, {sampleWord(0, 2, 0), sampleWord(0, 2, 0), sampleWord(3, 0, 0)});
    b.end();
    auto list = scan(b, {1, 0}, {2008, 6, 1});
    ASSERT_EQ(list.size(), 1u);
    const TourEntry& e = list[0];
    EXPECT_EQ(e.number, 1);
    EXPECT_EQ(e.recTimeS, 18 * 20 + 45);
    EXPECT_EQ(e.dist10m, 40 + 60 + 3);
    // Only samples with distance count as riding time: four of the first record, all twelve of the
    // next two, and the last partial sample with just its 5 s.
    EXPECT_EQ(e.runTimeS, 4 * 20 + 12 * 20 + 5);
    EXPECT_EQ(e.startSeconds, 14 * 3600 + 37 * 60);
    EXPECT_EQ(e.date, day(2008, 5, 6));
    EXPECT_EQ(e.mode, "Bike");
    // Threshold 4 m: +4 climbs, -6 falls, +4 climbs.
    EXPECT_EQ(e.climbM, 8);
    EXPECT_EQ(e.descentM, 6);
}

TEST(TourScan, TourAcrossTheEndOfTheRingIsListedOnce) {
    ImageBuilder b({1, 0});
    b.atRecordFromEnd(2);
    const std::size_t first = b.tour(1, 4, 8, 0, 4, 20); // wraps after its first sample record
    // The write position now lies before the tour's first word, which proves that the tour really
    // wrapped. Its later records sit at the start of the ring, where they must not show up as a
    // tour of their own.
    EXPECT_LT(b.pos(), first);
    b.tour(1, 5, 8, 0, 3, 0);
    auto list = scan(b, {1, 0}, {2008, 1, 5});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].firstWord, first);
    EXPECT_EQ(list[0].recTimeS, 4 * 120 + 20);
}

TEST(TourScan, DamagedRingsEnd) {
    // A tour open at the end of the ring that never ends, and a ring full of start records.
    ImageBuilder open({1, 0});
    open.atRecordFromEnd(1);
    open.start(1, 1, 0, 0);
    for (int i = 0; i < 100; ++i)
        open.samples(1, sampleWord(1, 0, 0));
    open.start(1, 2, 0, 0);
    EXPECT_TRUE(scan(open, {1, 0}, {2008, 1, 5}).empty());

    ImageBuilder starts({3, 0});
    // With start records alone no tour is ever completed; the scan has to come to an end and
    // return an empty list.
    for (std::size_t i = 0; i < 4000; ++i)
        starts.start(1, 1, 0, 0);
    EXPECT_TRUE(scan(starts, {3, 0}, {2008, 1, 5}).empty());
}

TEST(TourScan, SortsByDateAndTimeAndCountsBackFromTheHeader) {
    ImageBuilder b({1, 0});
    // Written out of order on purpose: the list sorts by date and time, and numbers follow that
    // order, so this first tour becomes number 3.
    b.tour(1, 4, 9, 0, 10, 0, sampleWord(50, 4, 0)); // 3000 units = 30 km
    b.tour(12, 20, 9, 0, 10, 0, sampleWord(50, 0, 0));
    b.tour(1, 4, 8, 0, 10, 0, sampleWord(50, 0, 0));
    b.setWord(139, 0);
    b.setWord(140, 1000); // km
    b.setWord(144, 5000); // m climb
    b.setByte(295, 0x10); // 10 h
    auto list = scan(b, {1, 0}, {2008, 1, 5});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].date, day(2007, 12, 20));
    EXPECT_EQ(list[1].startSeconds, 8 * 3600);
    EXPECT_EQ(list[2].startSeconds, 9 * 3600);
    EXPECT_EQ(list[2].number, 3);
    // The header totals are the state after the last tour, and each row subtracts its own share
    // going backwards: 1000 - 30 = 970 km, then 940, then 910 for the oldest. Climb works alike,
    // 60 samples of 4 m making 240 m, and so does riding time with 1200 s per tour.
    EXPECT_EQ(list[2].startDistKm, 970);
    EXPECT_EQ(list[2].startClimbM, 5000 - 240);
    EXPECT_EQ(list[2].startRunTimeS, 36000 - 1200);
    EXPECT_EQ(list[0].startDistKm, 910);
}

TEST(TourScan, OwnFiguresAsStartCountersForTav5) {
    ImageBuilder b({3, 0});
    b.start(4, 10, 7, 5, 0x03);
    b.samples(20, 80, 0,
              {sampleWord(0, 0, 0), sampleWord(0, 0, 0), sampleWord(0, 0, 0), sampleWord(0, 0, 0),
               sampleWord(0, 0, 0), sampleWord(0, 0, 0)});
    b.samples(100, sampleWord(2, 0, 0));
    b.partial(20, 0);
    b.end();
    auto list = scan(b, {3, 0}, {2008, 5, 1});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].recTimeS, 101 * 120);
    EXPECT_EQ(list[0].runTimeS, 100 * 120);
    // Here the start counters equal the tour's own figures: 100 records of six samples with 2
    // units are 1200 units of 10 m, or 12 km. The first record has no distance, so it adds
    // recording time but no riding time.
    EXPECT_EQ(list[0].startDistKm, 1200 / 100);
    EXPECT_EQ(list[0].startRunTimeS, 100 * 120);
    EXPECT_EQ(list[0].startSeconds, 7 * 3600 + 5 * 60);
    EXPECT_EQ(list[0].mode, "Bike1");
}

TEST(TourScan, Tav5ShortIntervalsCountRidingTimeByRecord) {
    ImageBuilder b({3, 0});
    b.start(4, 10, 7, 5, 0x01); // 5 s
    for (int i = 0; i < 4; ++i)
        b.samples(20, 80, 0, {sampleWord(1, 0, 0), 0, 0, 0, 0, 0});
    b.samples(1, 0);
    b.partial(20, 12, {sampleWord(1, 0, 0), 0, 0});
    b.end();
    auto list = scan(b, {3, 0}, {2008, 5, 1});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].recTimeS, 5 * 30 + 12);
    // At 5 s intervals one moving sample makes its whole record count: four records of 30 s plus
    // the full 12 s of the partial one. The record without movement adds nothing.
    EXPECT_EQ(list[0].runTimeS, 4 * 30 + 12);
}

TEST(TourScan, YearFromTheHeaderDate) {
    ImageBuilder b({1, 0});
    b.tour(3, 20, 9, 0, 1, 0);
    b.tour(3, 15, 9, 0, 1, 0);
    auto list = scan(b, {1, 0}, {2004, 3, 15});
    ASSERT_EQ(list.size(), 2u);
    // 20 March lies after the header date of 15 March 2004 and so belongs to 2003; a tour on the
    // header date itself keeps the year.
    EXPECT_EQ(list[0].date, day(2003, 3, 20));
    EXPECT_EQ(list[1].date, day(2004, 3, 15));
}

// An impossible day is either moved into March with a notice to set the device date, or left as
// date 0 with a conversion error. Kind {2, 0} does not move 29 February 2005, unlike {1, 0}.
TEST(TourScan, DateErrorsAreReportedAndTheRowStays) {
    struct Case {
        DeviceKind k;
        int year, month, day;
        DateTime date;
        std::vector<DateIssue::Kind> issues;
    };
    const Case cases[] = {
        {{1, 0}, 2005, 2, 29, day(2005, 3, 1), {DateIssue::SetDeviceDate}},
        {{1, 0}, 2004, 2, 29, day(2004, 2, 29), {}},
        {{3, 0}, 2005, 2, 30, day(2005, 3, 2), {DateIssue::SetDeviceDate}},
        {{1, 0}, 2010, 2, 30, 0, {DateIssue::DateConversion}},
        {{2, 0}, 2005, 2, 29, 0, {DateIssue::DateConversion}},
        {{1, 0}, 2005, 13, 1, 0, {DateIssue::DateConversion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.k.kind << " " << c.year << "-" << c.month << "-" << c.day);
        ImageBuilder b(c.k);
        b.tour(c.month, c.day, 9, 0, 1, 0);
        std::vector<DateIssue> issues;
        // With 31 December as header date no tour can lie after it, so the year stays the one
        // given in the case.
        auto list = scan(b, c.k, {c.year, 12, 31}, &issues);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].date, c.date);
        ASSERT_EQ(issues.size(), c.issues.size());
        for (std::size_t i = 0; i < issues.size(); ++i)
            EXPECT_EQ(issues[i].kind, c.issues[i]);
    }
    EXPECT_EQ(dateIssueText({DateIssue::DateConversion, 2010, 2, 30, {}}),
              "Fehler beim Konvertieren des Datumsformates (j=2010,m=2,d=30)");
    EXPECT_EQ(dateIssueTitle({DateIssue::SetDeviceDate, 2005, 3, 1, {}}), "Datumsfehler");
}

TEST(TourScan, Tav5InvalidStartTimeIsReported) {
    ImageBuilder b({3, 0});
    b.tour(5, 1, 25, 10, 1, 0);
    std::vector<DateIssue> issues;
    auto list = scan(b, {3, 0}, {2008, 6, 1}, &issues);
    ASSERT_EQ(list.size(), 1u);
    // An hour of 25 gives a start time of 0 and an issue that quotes the time as read; the row
    // itself is kept.
    EXPECT_EQ(list[0].startSeconds, 0);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(dateIssueText(issues[0]), "Fehler beim Konvertieren der Uhrzeit '25:10:00'");
}
