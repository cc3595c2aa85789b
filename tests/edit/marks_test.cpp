/*
 * Checks placing, renaming, deleting and completing the marks of a tour. ProposeMark looks up a
 * position and describes either a new mark or the one already there; SetMark then stores or
 * renames it under the name given. Marks stay in time order, and their Row follows their index
 * from kFirstDataRow. The recovery heart rate is read 180 s after the mark.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "tour/edit/marks.h"

using namespace vd::tour;
using namespace vd::tour::edit;
using namespace vd::tour::edit::testing;

namespace {
const TUnits kUnits;
} // namespace

TEST(SetMark, FirstMarkOfTheTour) {
    TTourData t = makeTour(30, kUnits); // 0 .. 290 s
    // With false the position is a time, with true a distance. 45 s lies between two samples, so
    // distance and altitude are interpolated.
    MarkProposal p = ProposeMark(t, false, 45);
    ASSERT_TRUE(p.valid);
    EXPECT_FALSE(p.exists);
    EXPECT_EQ(p.name, "Marke");
    EXPECT_EQ(p.mark.Dist, 45);
    EXPECT_FLOAT_EQ(p.mark.Alti, 245);

    EditResult r = SetMark(t, p, "Gipfel");
    ASSERT_EQ(t.Marks.size(), 1u);
    EXPECT_EQ(t.Marks[0].Name, "Gipfel");
    EXPECT_EQ(t.Marks[0].Time, 45);
    // 45 s + 180 s = 225 s, where the heart rate is 100 + 225 / 2 = 212.5.
    EXPECT_FLOAT_EQ(t.Marks[0].RecPuls, 212.5f); // heart rate at 225 s
    EXPECT_FALSE(t.Saved);
    EXPECT_TRUE(r.refresh & rfMarkButton);
    EXPECT_TRUE(r.refresh & rfMarks);
    EXPECT_TRUE(r.refresh & rfPuls);
}

TEST(SetMark, NewMarksGoInTimeOrder) {
    TTourData t = makeTour(30, kUnits);
    addMark(t, 20, "a");
    addMark(t, 200, "c");
    MarkProposal p = ProposeMark(t, false, 100);
    // Two marks exist, so the proposed name carries the number 3, although the mark becomes the
    // second in time.
    EXPECT_EQ(p.name, "Marke3");
    EditResult r = SetMark(t, p, "b");
    ASSERT_EQ(t.Marks.size(), 3u);
    EXPECT_EQ(t.Marks[1].Name, "b");
    EXPECT_EQ(t.Marks[1].Row, kFirstDataRow + 1);
    EXPECT_FALSE(r.refresh & rfMarkButton);
    // Near the end the recovery value is the last sample's heart rate.
    SetMark(t, ProposeMark(t, false, 280), "end");
    // 280 s + 180 s is past the last sample at 290 s, whose heart rate is 100 + 290 / 2 = 245.
    EXPECT_FLOAT_EQ(t.Marks.back().RecPuls, 245);
}

TEST(SetMark, WhereAMarkIsItIsOnlyRenamed) {
    TTourData t = makeTour(10, kUnits);
    addMark(t, 40, "alt");
    // A value no sample has, so that recomputing it during the rename would show.
    t.Marks[0].RecPuls = 7;
    MarkProposal p = ProposeMark(t, true, 40); // by distance: the same place
    ASSERT_TRUE(p.exists);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.name, "alt");
    EditResult r = SetMark(t, p, "neu");
    ASSERT_EQ(t.Marks.size(), 1u);
    EXPECT_EQ(t.Marks[0].Name, "neu");
    EXPECT_FLOAT_EQ(t.Marks[0].RecPuls, 7);
    EXPECT_FALSE(t.Saved);
    EXPECT_TRUE(r.refresh & rfRecoveryNames);
    EXPECT_FALSE(r.refresh & rfMarkButton);
}

TEST(Marks, RenameDeleteAndMissingIndex) {
    TTourData t = makeTour(10, kUnits);
    addMark(t, 10, "a");
    addMark(t, 50, "b");
    // Two marks have indexes 0 and 1; an index outside them must leave the tour unchanged and
    // still saved.
    EXPECT_FALSE(RenameMark(t, 2, "x").changed);
    EXPECT_FALSE(DeleteMark(t, -1).changed);
    EXPECT_TRUE(t.Saved);

    EXPECT_TRUE(RenameMark(t, 1, "Pause").changed);
    EXPECT_EQ(t.Marks[1].Name, "Pause");
    // Set again so that the check below depends on the deletion alone.
    t.Saved = true;
    EditResult r = DeleteMark(t, 0);
    ASSERT_EQ(t.Marks.size(), 1u);
    EXPECT_EQ(t.Marks[0].Name, "Pause");
    EXPECT_EQ(t.Marks[0].Row, kFirstDataRow);
    EXPECT_FALSE(t.Saved);
    EXPECT_TRUE(r.refresh & rfGraph);
    EXPECT_FALSE(ProposeMark(TTourData{}, false, 0).valid);
}

TEST(Marks, CompleteMarksFillsOnlyMarksWithoutRow) {
    TTourData t = makeTour(30, kUnits);
    TTourSample fromFile;
    fromFile.Time = 30;
    fromFile.Name = "Datei";
    t.AddMark(fromFile);
    TTourSample kept = *t.SampleAt(0, false, 60);
    // A set Row counts as complete. The altitude of -1 differs from the 260 m at 60 s, so
    // overwriting it would show.
    kept.Row = 9;
    kept.Alti = -1;
    t.AddMark(kept);
    CompleteMarks(t);
    EXPECT_EQ(t.Marks[0].Dist, 30);
    EXPECT_FLOAT_EQ(t.Marks[0].Alti, 230);
    EXPECT_FLOAT_EQ(t.Marks[0].Puls, 115);
    EXPECT_FLOAT_EQ(t.Marks[0].RecPuls, 205);
    EXPECT_FLOAT_EQ(t.Marks[0].Speed, 36);
    EXPECT_EQ(t.Marks[0].Name, "Datei");
    EXPECT_EQ(t.Marks[0].Row, kFirstDataRow);
    EXPECT_FLOAT_EQ(t.Marks[1].Alti, -1);
    // The kept mark is still renumbered, from 9 to its place in the list.
    EXPECT_EQ(t.Marks[1].Row, kFirstDataRow + 1);
}
