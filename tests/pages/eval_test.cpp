/*
 * Checks the numbers and texts a tour is presented with: the evaluation groups, the typed heart
 * rate limits, the scales of the heart rate chart, the device counters and the table of marks.
 * Each test fills its own TTourData or marks by hand, passes them to free functions of vd::tour
 * and compares the results, mostly as finished text. Slot 0 holds the main tour and slot 1 the one
 * it is compared with. TUnits decides how values are written, so a test changes a unit there and
 * leaves the stored data alone. No state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "tour/eval/evaluation.h"
#include "tour/eval/info_values.h"
#include "tour/eval/mark_rows.h"
#include "tour/eval/puls_limits.h"
#include "tour/eval/puls_scale.h"

using namespace vd::tour;

namespace {

// The mean is not stored; it comes from sum and n, as 1200 / 10 = 120. The four values need not
// fit together, so a test can set just those it needs.
void setStat(TTourData& t, int slot, int channel, float min, float max, float sum, int n) {
    TValueStat& s = t.Slots[slot].Stats[channel];
    s.min = min;
    s.max = max;
    s.sum = sum;
    s.n = n;
}

// Keeps the order of the lines, so one comparison checks both the values and their sequence.
std::vector<std::string> texts(const EvalGroup& g) {
    std::vector<std::string> v;
    for (const EvalLine& l : g.lines)
        v.push_back(l.text);
    return v;
}

} // namespace

TEST(Evaluation, DifferenceModeShowsNegativeNumbersWhereTheComparedTourIsHigher) {
    TTourData t;
    setStat(t, 0, chPuls, 90, 150, 1200, 10);  // mean 120
    setStat(t, 1, chPuls, 100, 170, 1300, 10); // mean 130
    // The altitudes, main minus compared: 400 - 600 = -200, 200 - 250 = -50, the spans 200 - 350 =
    // -150, the means 300 - 400 = -100 and the climbs 300 - 500 = -200. The descent is set in
    // neither slot and gives 0.
    setStat(t, 0, chAlti, 200, 400, 3000, 10);
    setStat(t, 1, chAlti, 250, 600, 4000, 10);
    t.Slots[0].UpAlti = 300;
    t.Slots[1].UpAlti = 500;
    t.Slots[0].CountSteigen = 1;
    t.Slots[1].CountSteigen = 3;
    TUnits u;
    // Maximum, minimum and mean, each main minus compared: 150 - 170, 90 - 100 and 120 - 130.
    EXPECT_EQ(texts(EvaluationGroup(t, chPuls, EvalMode::Difference, u)),
              (std::vector<std::string>{"-20", "-10", "-10"}));
    // Max, Min, Diff, Mittel, auf, ab
    EXPECT_EQ(texts(EvaluationGroup(t, chAlti, EvalMode::Difference, u)),
              (std::vector<std::string>{"-200", "-50", "-150", "-100", "-200", "0"}));
    // The third line is the number of climbs: 1 - 3 = -2.
    EXPECT_EQ(EvaluationGroup(t, chSteigen, EvalMode::Difference, u).lines[2].text, "-2");
    EXPECT_EQ(texts(EvaluationGroup(t, chPuls, EvalMode::Compared, u)),
              (std::vector<std::string>{"170", "100", "130"}));
}

TEST(Evaluation, DifferenceOfAnEmptyMeanCountsAsZeroAndTemperaturesStayDifferences) {
    TTourData t;
    setStat(t, 0, chTemp, 10, 20, 150, 10); // mean 15
    // slot 1 has no temperature: its mean counts as 0, max and min are 0
    TUnits u;
    EXPECT_EQ(texts(EvaluationGroup(t, chTemp, EvalMode::Difference, u)),
              (std::vector<std::string>{"20", "10", "15"}));
    setStat(t, 1, chTemp, 10, 25, 150, 10);
    u.SetTempUnit(1);
    // 20 degC - 25 degC is 9 degF less, not 23 degF.
    EXPECT_EQ(EvaluationGroup(t, chTemp, EvalMode::Difference, u).lines[0].text, "-9");
    // A temperature itself does take the offset of 32: 20 x 1.8 + 32 = 68. The difference above is
    // only scaled: -5 x 1.8 = -9.
    EXPECT_EQ(EvaluationGroup(t, chTemp, EvalMode::Main, u).lines[0].text, "68");
}

TEST(Evaluation, HeadingsCarryTheUnitInTheUsersUnits) {
    TTourData t;
    TUnits u;
    EXPECT_EQ(EvaluationGroup(t, chLeist, EvalMode::Main, u).heading, "Leistung [Watt]");
    EXPECT_EQ(EvaluationGroup(t, chGefaelle, EvalMode::Main, u).heading, "Gef\xC3\xA4lle [%]");
    // The rate of descent follows the altitude unit and the ski speed the distance unit, so two
    // settings change three headings.
    u.SetAltiUnit(1);
    u.SetDistUnit(1);
    EXPECT_EQ(EvaluationGroup(t, chAlti, EvalMode::Main, u).heading, "H\xC3\xB6he [ft]");
    EXPECT_EQ(EvaluationGroup(t, chSinken, EvalMode::Main, u).heading, "Sinken [ft/min]");
    EXPECT_EQ(EvaluationGroup(t, chSkiSpeed, EvalMode::Main, u).heading,
              "Skigeschwindigkeit [mph]");
}

TEST(Evaluation, GroupsFollowTheRefreshFlags) {
    // A group can answer to more than one flag, as chLeist does here, while chGefaelle and
    // chSteigung each have a bit of their own despite the similar names.
    EXPECT_TRUE(EvaluationGroupSelected(chLeist, 0x08));
    EXPECT_TRUE(EvaluationGroupSelected(chLeist, 0x01));
    EXPECT_FALSE(EvaluationGroupSelected(chPuls, 0x08));
    EXPECT_TRUE(EvaluationGroupSelected(chGefaelle, 0x400));
    EXPECT_FALSE(EvaluationGroupSelected(chSteigung, 0x400));
    EXPECT_TRUE(EvaluationGroupSelected(chSteigung, 0x800));
    EXPECT_EQ(EvaluationChannels().size(), 11u);
}

TEST(PulsLimits, TypedLimitsAreCheckedAgainstTheOtherLimit) {
    struct Case {
        const char* text;
        bool upper;
        LimitError error;
        int value;
    };
    // An upper limit must lie above 110 and a lower one below 150; being equal is already an error
    // of order. A number in the wrong order is still returned with the error.
    const Case cases[] = {
        {"160", true, LimitError::None, 160},
        {"12a", true, LimitError::Malformed, 0},
        {"1 2", true, LimitError::Malformed, 0},
        {" 12", true, LimitError::Malformed, 0},
        {"110", true, LimitError::Order, 110}, // equal to the lower limit
        {"", true, LimitError::Order, 0},      // empty reads as 0
        {"", false, LimitError::None, 0},
        {"150", false, LimitError::Order, 150}, // equal to the upper limit
        {"149", false, LimitError::None, 149},
        {"x", false, LimitError::Malformed, 0},
    };
    for (const Case& c : cases) {
        const LimitInput in = c.upper ? CheckUpperLimit(c.text, 110) : CheckLowerLimit(c.text, 150);
        EXPECT_EQ(in.error, c.error) << c.text;
        // Malformed text yields no number, so there is no value to compare.
        if (c.error != LimitError::Malformed) {
            EXPECT_EQ(in.value, c.value) << c.text;
        }
    }
}

TEST(PulsLimits, WholeNumbers) {
    EXPECT_EQ(ParseWholeNumber("75"), 75);
    EXPECT_EQ(ParseWholeNumber("-3"), -3);
    EXPECT_EQ(ParseWholeNumber("+8"), 8);
    // No digits, a second sign, anything after the number, or a number too large for an int gives
    // no value at all, never a part of the number.
    for (const char* bad : {"", "+", "-", "7x", "7.5", "99999999999", "++1"})
        EXPECT_FALSE(ParseWholeNumber(bad)) << bad;
}

TEST(PulsScale, YScaleCoversCurveAndLimitsOnMultiplesOfTen) {
    TTourData t;
    setStat(t, 0, chPuls, 100, 160, 0, 5);
    t.PulsUtg = 110;
    t.PulsOtg = 150;
    YScale s = PulsYScale(t); // 100..160 needs 100 over 5 steps of 20: lo moves down to 60
    EXPECT_FLOAT_EQ(s.yMin, 60);
    EXPECT_FLOAT_EQ(s.yStep, 20);
    EXPECT_EQ(s.yDivisions, 5);

    t.PulsOtg = 180; // limits outside the curve widen the scale
    s = PulsYScale(t);
    // The top of the scale, lowest value plus five steps, must reach the raised limit of 180,
    // while the curve's minimum of 100 stays in view.
    EXPECT_FLOAT_EQ(s.yMin + 5 * s.yStep, 180);
    EXPECT_LE(s.yMin, 100);

    TTourData empty; // no heart rate, equal limits: 0..1 becomes 0..50
    empty.PulsOtg = empty.PulsUtg = 100;
    s = PulsYScale(empty);
    EXPECT_FLOAT_EQ(s.yMin, 0);
    EXPECT_FLOAT_EQ(s.yStep, 10);
}

TEST(PulsScale, XScaleEndsOnWholeFiveMinutes) {
    TTourData t;
    t.Slots[0].TotalTime = 3601;
    XTicks x = PulsXTicks(t);
    // One second past the hour goes up to the next multiple of 300 s: 13 x 300 = 3900, divided
    // into ten ticks of 390.
    EXPECT_DOUBLE_EQ(x.xRange, 3900);
    EXPECT_DOUBLE_EQ(x.tickStep, 390);
    EXPECT_EQ(x.tickCount, 10);
    t.Slots[0].TotalTime = 0;
    // A tour without any time gives a negative tick count, so the count has to be tested before it
    // is used as a size.
    EXPECT_LT(PulsXTicks(t).tickCount, 0);
}

TEST(InfoValues, DeviceCountersAtStartAndEnd) {
    TTourData t;
    t.DeviceType = 1;
    t.DeviceVariant = 2;
    t.StartDist = 1234;         // km
    t.StartRunTime = 50 * 3600; // s
    t.StartUpAlti = 1000;
    t.StartDownAlti = 900;
    t.Slots[0].TotalDist = 5050; // 50.5 km
    t.Slots[0].RunTime = 2 * 3600;
    t.Slots[0].UpAlti = 300;
    t.Slots[0].DownAlti = 310;
    TUnits u;
    ASSERT_TRUE(HasDeviceCounters(t));
    const CounterRow start = StartCounterRow(t, u);
    EXPECT_EQ(start.dist, "1234.00");
    EXPECT_EQ(start.runTime, "50:00:00");
    EXPECT_EQ(start.avgSpeed, "24.7"); // 1234 km / 50 h
    const CounterRow end = EndCounterRow(t, u);
    // The start value is in whole km and the tour's distance in steps of 10 m: 1234 + 50.5 =
    // 1284.50. The end row is the start row plus slot 0, as in 1000 + 300 for the climb and 900 +
    // 310 for the descent.
    EXPECT_EQ(end.dist, "1284.50");
    EXPECT_EQ(end.runTime, "52:00:00");
    EXPECT_EQ(end.avgSpeed, "24.7"); // (50 + 1234) km / 52 h: whole km of the tour
    EXPECT_EQ(end.upAlti, "1300");
    EXPECT_EQ(end.downAlti, "1210");

    t.StartRunTime = 0; // no riding time yet: no average
    EXPECT_EQ(StartCounterRow(t, u).avgSpeed, "0.0");

    // With the variant 2 above, this shows that type 1 has counters for variants 0 and 2 but not
    // for 1 and 3. The first entry is spelled out as a tuple to give the others their type.
    for (auto [type, variant, shown] :
         {std::tuple{1, 0, true}, {1, 1, false}, {1, 3, false}, {3, 0, false}, {4, 0, false}}) {
        t.DeviceType = std::uint8_t(type);
        t.DeviceVariant = variant;
        EXPECT_EQ(HasDeviceCounters(t), shown) << type << "/" << variant;
    }
}

TEST(InfoValues, IdentityAndTotals) {
    TTourData t;
    t.RecStart = 0; // no date: the zero day of the date-time type
    t.DeviceType = 3;
    t.RecMode = 4;
    t.Slots[0].RunTime = 3725;
    t.Slots[0].Calories = 812;
    t.Slots[0].TotalDist = 1000;
    TUnits u;
    u.SetDistUnit(1);
    const InfoTexts i = InfoPageTexts(t, u);
    // A tour number that has not been set gives an empty text and not "0".
    EXPECT_EQ(i.number, "");
    EXPECT_EQ(i.date, "30.12.1899");
    EXPECT_EQ(i.time, "00:00");
    EXPECT_EQ(i.mode, "RDS");
    EXPECT_EQ(i.runTime, "01:02:05");
    EXPECT_EQ(i.calories, "812");
    EXPECT_EQ(i.dist, "6.22");
    t.TourNumber = 7;
    EXPECT_EQ(InfoPageTexts(t, u).number, "7");
}

TEST(MarkRows, CellsAndRecoveryChoice) {
    TTourSample m;
    m.Stamp = 0; // unknown: no date, no time of day
    m.Time = 3725;
    m.Dist = 1000;
    m.Alti = 100;
    m.Puls = 141.7f;
    m.RecPuls = kNoValue;
    m.Name = "Gipfel";
    TUnits u;
    u.SetAltiUnit(1);
    // The row index starts at 0 and the number shown at 1.
    EXPECT_EQ(MarkCellOf(m, 0, mcNr, u).text, "1");
    EXPECT_EQ(MarkCellOf(m, 0, mcDate, u).text, "");
    EXPECT_EQ(MarkCellOf(m, 0, mcClock, u).text, "");
    // Time and distance are handed over as raw numbers in value, here the seconds and distance
    // stored in the mark.
    EXPECT_EQ(MarkCellOf(m, 0, mcTime, u).value, 3725);
    EXPECT_EQ(MarkCellOf(m, 0, mcDist, u).value, 1000);
    EXPECT_EQ(MarkCellOf(m, 0, mcAlti, u).text, "328");
    // The fraction is cut off, not rounded: 141.7 becomes 141. The recovery start below is formed
    // the same way.
    EXPECT_EQ(MarkCellOf(m, 0, mcPuls, u).text, "141");
    EXPECT_EQ(MarkHeaderText(1, mcAlti, u), "[ft]");
    EXPECT_EQ(RecoveryTextsOf(m).start, "141");
    EXPECT_EQ(RecoveryTextsOf(m).recovery, "");
    // In a mark's stamp 86400 is midnight of 01.01.1970, one day later than in Unix time, which
    // leaves 0 free for "unknown". The rest, 14 x 3600 + 7 x 60, is the time 14:07.
    m.Stamp = 86400 + 14 * 3600 + 7 * 60;
    EXPECT_EQ(MarkCellOf(m, 0, mcDate, u).text, "01.01.1970");
    EXPECT_EQ(MarkCellOf(m, 0, mcClock, u).text, "14:07");

    std::vector<TTourSample> marks(3);
    marks[0].Name = "A";
    marks[1].Name = "B";
    marks[2].Name = "A";
    EXPECT_EQ(ChooseMarkByName(marks, "A"), 2); // the last of that name
    // An unknown name falls back to the first mark. Only an empty list gives -1, which a caller
    // must test before using the result as an index.
    EXPECT_EQ(ChooseMarkByName(marks, "C"), 0);
    EXPECT_EQ(ChooseMarkByName({}, "A"), -1);
}
