/*
 * Checks how a typed edit reaches the samples of a tour, and its grid, statistics and marks.
 * CheckEditField turns text into a number in display units, InitialEditFields reads the fields at
 * the range start, and runDialog passes both states of the fields through MakeEditRequest to
 * ApplyEdit. The expected numbers rest on makeTour's samples: they lie 10 s apart, start at 200 m
 * and heart rate 100, and gain 10 m and 5 beats per sample, with 20 °C and cadence 80 throughout.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "tour/edit/edit_range.h"

using namespace vd::tour;
using namespace vd::tour::edit;
using namespace vd::tour::edit::testing;

namespace {

const TUnits kUnits;

TUnits imperial() {
    TUnits u;
    u.SetAltiUnit(1);
    u.SetTempUnit(1);
    return u;
}

// The dialog as the window drives it: fields from the range start, some typed, then OK.
EditResult runDialog(TTourData& t, TRange range, unsigned boxes, TEditFields typed(TEditFields),
                     const TUnits& units = kUnits) {
    // The optional is dereferenced unchecked, so the range must have a start in the tour. The same
    // units must serve all three calls, since the fields hold display values.
    const TEditFields initial = *InitialEditFields(t, range, units);
    return ApplyEdit(t, MakeEditRequest(range, boxes, initial, typed(initial), units), units);
}

} // namespace

// Limits are fixed in metric and cut towards zero in feet: 9000 m is 29527.56 ft, giving 29527,
// and -1000 m gives -3280. Numbers out of range are clamped, but text that is no whole number, or
// too long for an int, gives nullopt. Empty text is valid and gives kEmptyField.
TEST(EditField, ValidationAndClamping) {
    const TUnits feet = imperial();
    struct {
        EditField field;
        const char* text;
        const TUnits* units;
        std::optional<int> expected;
    } cases[] = {
        {EditField::Puls, "300", &kUnits, 254},
        {EditField::Cad, "-4", &kUnits, 0},
        {EditField::Alti, "9500", &kUnits, 9000},
        {EditField::Alti, "-2000", &kUnits, -1000},
        {EditField::Alti, "40000", &feet, 29527},
        {EditField::Alti, "-4000", &feet, -3280},
        {EditField::Temp, "60", &kUnits, 50},
        {EditField::Temp, "130", &feet, 122},
        {EditField::Temp, "-70", &feet, -58},
        {EditField::Puls, "+120", &kUnits, 120},
        {EditField::Puls, "", &kUnits, kEmptyField},
        {EditField::Puls, "12a", &kUnits, std::nullopt},
        {EditField::Alti, "1.5", &kUnits, std::nullopt},
        {EditField::Alti, "99999999999", &kUnits, std::nullopt},
        {EditField::Temp, "-", &kUnits, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckEditField(c.field, c.text, *c.units), c.expected) << c.text;
}

TEST(EditField, InitialFieldsInDisplayUnits) {
    TTourData t = makeTour(5, kUnits);
    // Both values tell rounding from truncation: -2.7 must show as -3 and 100.5 as 101.
    t.GetSample(0, 2)->Temp = -2.7f;
    t.GetSample(0, 2)->Alti = 100.5f;
    t.GetSample(0, 2)->Cad = kNoValue;
    auto f = InitialEditFields(t, {RangeKind::Rows, 2, 2}, kUnits);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->alti, 101);
    EXPECT_EQ(f->puls, 110);
    EXPECT_EQ(f->temp, -3);
    EXPECT_EQ(f->cad, kEmptyField);
    // Distance 10 is sample 1, whose 210 m are 688.98 ft.
    auto ft = InitialEditFields(t, {RangeKind::Distance, 10, 10}, imperial());
    EXPECT_EQ(ft->alti, 689); // 210 m
    EXPECT_EQ(ft->temp, 68);
    // Rows count samples from 0, so five samples end at row 4 and row 5 has no start to read.
    EXPECT_FALSE(InitialEditFields(t, {RangeKind::Rows, 5, 5}, kUnits));
}

TEST(ApplyEdit, HeartRateWithoutItsBoxChangesTheStartSampleOnly) {
    TTourData t = makeTour(10, kUnits);
    addMark(t, 20, "m");
    EditResult r = runDialog(t, {RangeKind::Rows, 2, 6}, ebChangeItem, [](TEditFields f) {
        f.puls = *CheckEditField(EditField::Puls, "300", kUnits);
        return f;
    });
    ASSERT_TRUE(r.changed);
    // The range runs to row 6, but without the heart rate's range box only row 2 takes the value;
    // its neighbours keep 115 and 105.
    EXPECT_FLOAT_EQ(t.GetSample(0, 2)->Puls, 254);
    EXPECT_FLOAT_EQ(t.GetSample(0, 3)->Puls, 115);
    EXPECT_FLOAT_EQ(t.GetSample(0, 1)->Puls, 105);
    EXPECT_EQ(t.slot(0).Grid.cell(kFirstDataRow + 2, colPuls).asFloat(), 254);
    EXPECT_FLOAT_EQ(t.slot(0).Stats[chPuls].max, 254);
    // The mark at 20 s lies on sample 2, so it has to follow the edited heart rate.
    EXPECT_FLOAT_EQ(t.Marks[0].Puls, 254);
    EXPECT_EQ(r.channels, unsigned(cvPuls));
    EXPECT_TRUE(r.refresh & rfPuls);
    EXPECT_TRUE(r.refresh & rfMarks);
    EXPECT_FALSE(t.Saved);
    EXPECT_TRUE(t.TourFlags & kFlagEdited);
    EXPECT_TRUE(ClockAxisOffered(t));
}

TEST(ApplyEdit, AltitudeRangeWithLaterValuesAdjusted) {
    TTourData t = makeTour(10, kUnits);
    runDialog(t, {RangeKind::Rows, 2, 4}, ebAltiRange | ebChangeAll, [](TEditFields f) {
        f.alti = 500;
        return f;
    });
    // Range 2..4 at 500 m; after it every altitude moves by 500 - 240 (sample 4's old value).
    const float expected[] = {200, 210, 500, 500, 500, 510, 520, 530, 540, 550};
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(t.GetSample(0, i)->Alti, expected[i]) << i;
    // The shift must reach the grid past the range too: 290 m + 260 m = 550 m.
    EXPECT_EQ(t.slot(0).Grid.cell(kFirstDataRow + 9, colAlti).asFloat(), 550);
}

// Time 20 to 40 covers samples 2 to 4, yet ebChangeItem alone neither fills the range nor shifts
// what follows, so sample 3 stays at 230 m.
TEST(ApplyEdit, AltitudeOfOneSampleOnlyKeepsLaterValues) {
    TTourData t = makeTour(5, kUnits);
    EditResult r = runDialog(t, {RangeKind::Time, 20, 40}, ebChangeItem, [](TEditFields f) {
        f.alti = *CheckEditField(EditField::Alti, "9400", kUnits);
        return f;
    });
    EXPECT_FLOAT_EQ(t.GetSample(0, 2)->Alti, 9000);
    EXPECT_FLOAT_EQ(t.GetSample(0, 3)->Alti, 230);
    EXPECT_EQ(r.channels, unsigned(cvAlti));
}

TEST(ApplyEdit, EmptyTemperatureWithItsBoxClearsTheRange) {
    TTourData t = makeTour(10, kUnits);
    runDialog(t, {RangeKind::Time, 30, 60}, ebTempRange, [](TEditFields f) {
        f.temp = kEmptyField;
        return f;
    });
    // Both ends of the range belong to it: 30 to 60 s clears samples 3 to 6.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(hasValue(t.GetSample(0, i)->Temp), i < 3 || i > 6) << i;
    EXPECT_EQ(t.slot(0).Stats[chTemp].n, 5); // rows 1, 2, 7, 8, 9 (row 0 takes row 1's value)
}

TEST(ApplyEdit, FeetAreStoredAsMetres) {
    const TUnits feet = imperial();
    TTourData t = makeTour(5, feet);
    runDialog(
        t, {RangeKind::Rows, 1, 1}, ebChangeItem,
        [](TEditFields f) {
            f.alti = 1000;
            return f;
        },
        feet);
    // 1000 ft * 0.3048 = 304.8 m; the tour keeps metres whatever the display units.
    EXPECT_FLOAT_EQ(t.GetSample(0, 1)->Alti, 304.8f);
}

// 25 s falls between samples 2 and 3, so the edit needs a new sample at index 3, with values
// halfway between its neighbours. Later samples move up by one, and their Row and the grid must
// move with them.
TEST(ApplyEdit, RangeStartBetweenSamplesInsertsOneAndRenumbers) {
    TTourData t = makeTour(6, kUnits);
    EditResult r = runDialog(t, {RangeKind::Time, 25, 40}, ebCadRange, [](TEditFields f) {
        f.cad = 95;
        return f;
    });
    ASSERT_EQ(t.SampleCount(0), 7);
    EXPECT_EQ(r.channels, unsigned(cvAll));
    const TTourSample* q = t.GetSample(0, 3);
    EXPECT_EQ(q->Time, 25);
    EXPECT_EQ(q->Dist, 25);
    EXPECT_FLOAT_EQ(q->Alti, 225);
    ASSERT_EQ(t.slot(0).Grid.rowCount(), kFirstDataRow + 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(t.GetSample(0, i)->Row, kFirstDataRow + i);
        // After the insertion indexes 3 to 5 are the samples at 25, 30 and 40 s.
        EXPECT_FLOAT_EQ(t.GetSample(0, i)->Cad, i >= 3 && i <= 5 ? 95 : 80) << i;
    }
}

TEST(ApplyEdit, NothingAffectedOrNoStartChangesNothing) {
    TTourData t = makeTour(6, kUnits);
    const auto before = t.slot(0).Samples.size();
    // The fields come back as they were, so no value counts as changed, even with ebChangeAll set.
    EXPECT_FALSE(runDialog(t, {RangeKind::Time, 25, 40}, ebChangeAll, [](TEditFields f) {
                     return f;
                 }).changed);
    EXPECT_EQ(t.slot(0).Samples.size(), before); // the interpolated start is discarded
    // Built by hand because runDialog would dereference missing initial fields: six samples have
    // no row 6. The heart rate is flagged as changed, so only the missing start can stop the edit.
    TEditRequest bad;
    bad.range = {RangeKind::Rows, 6, 6};
    bad.bits = ebPulsChanged;
    EXPECT_FALSE(ApplyEdit(t, bad, kUnits).changed);
    TTourData empty;
    bad.range = {RangeKind::Time, 0, 0};
    EXPECT_FALSE(ApplyEdit(empty, bad, kUnits).changed);
    EXPECT_TRUE(t.Saved);
    EXPECT_EQ(t.TourFlags, 0u);
}

// A cleared altitude gives no difference to shift by, so ebChangeAll must leave sample 2 at 220 m
// instead of reckoning with the empty marker.
TEST(ApplyEdit, EmptyAltitudeShiftsNothing) {
    TTourData t = makeTour(5, kUnits);
    runDialog(t, {RangeKind::Rows, 1, 1}, ebChangeAll, [](TEditFields f) {
        f.alti = kEmptyField;
        return f;
    });
    EXPECT_FALSE(hasValue(t.GetSample(0, 1)->Alti));
    EXPECT_FLOAT_EQ(t.GetSample(0, 2)->Alti, 220);
}
