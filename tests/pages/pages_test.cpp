/*
 * Drives the tour pages through their widgets, over a small generated tour or a demo file, and
 * checks what comes back. A Pages object owns the tour, the units, a recording host and an unshown
 * window, and builds TTourPages from them. The tests find widgets by object name, enter text or
 * call page handlers, then compare the tour, the labels and the host's records. Messages go to the
 * host, which answers at once, so no modal dialog stops a run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "tour/derived/calculate.h"
#include "tour/derived/zones.h"
#include "tour/edit/marks.h"
#include "tour/eval/mark_rows.h"
#include "tour/files/tour_file.h"
#include "tour/grid_text.h"
#include "views/pages/evaluation_page.h"
#include "views/pages/info_page.h"
#include "views/pages/mark_page.h"
#include "views/pages/mark_table_model.h"
#include "views/pages/puls_page.h"
#include "views/pages/table_page.h"
#include "views/pages/tour_pages.h"
#include "views/pages/tour_table_model.h"
#include "views/pages/up_down.h"
#include "views/pages/user_page.h"

using namespace vd;
using namespace vd::views;

namespace {

QApplication& app() {
    // QApplication refers to argc and argv for as long as it exists, so they are static and not
    // locals that vanish on return.
    static int argc = 1;
    static char name[] = "pages_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive static destructors.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// Records the messages instead of showing them and answers with a set button.
struct RecordingHost : TPageHost {
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    int changes = 0, limitChanges = 0, powerChanges = 0;

    // Checks the caption of each message and keeps its text; the icon and the offered buttons are
    // ignored. The returned answer decides which branch the page takes, as with No and Yes in the
    // delete test.
    QMessageBox::StandardButton message(QMessageBox::Icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons) override {
        EXPECT_EQ(caption, "Achtung");
        messages << text;
        return answer;
    }
    void tourChanged() override { ++changes; }
    void pulsLimitsChanged() override { ++limitChanges; }
    void powerChanged() override { ++powerChanges; }
};

// A tour of samples every 10 s with the given heart rates, no marks.
void fillTour(tour::TTourData& t, const std::vector<float>& puls, const tour::TUnits& u) {
    // Sample k goes to row kFirstDataRow + k with time 10k and distance 8k, so the eight default
    // rates cover 0 to 70 s.
    for (std::size_t k = 0; k < puls.size(); ++k) {
        tour::TTourSample s = tour::NewSample(tour::kFirstDataRow + int(k));
        s.Time = int(k) * 10;
        s.Dist = int(k) * 8;
        s.Alti = 300 + float(k);
        s.Puls = puls[k];
        s.Temp = 18;
        s.Cad = 80;
        t.AddSample(0, s);
        auto& g = t.Slots[0].Grid;
        g.at(s.Row, tour::colNr).setInt(0);
        g.at(s.Row, tour::colTime).setInt(s.Time);
        g.at(s.Row, tour::colDist).setInt(s.Dist);
        g.at(s.Row, tour::colPuls).setFloat(s.Puls);
    }
    // Derived values are worked out after the loop, so that they cover the whole slot and not just
    // its first samples.
    tour::CalculateValues(t, 0, tour::cvAll, u);
    tour::RecomputeZone(t, 0);
}

struct Pages {
    // Comes first so that the application exists before window is constructed: Qt needs a
    // QApplication before the first QWidget. The comma expression turns the call into an
    // initializer.
    bool appReady = (app(), true);
    tour::TTourData tour;
    tour::TUnits units;
    RecordingHost host;
    QWidget window;
    // Declared last and therefore destroyed first, while the tour, units, host and window it was
    // given still exist.
    std::unique_ptr<TTourPages> pages;

    // The default rates cross both limits the tests start from, 110 and 150: the peak of 160 lies
    // above the zone and the 100 at either end below it.
    explicit Pages(std::vector<float> puls = {100, 120, 140, 160, 150, 130, 110, 100}) {
        fillTour(tour, puls, units);
        tour.Saved = true;
        build();
    }
    explicit Pages(const char* file) {
        // The non-fatal form is needed here, because ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(tour::loadTourFile(file, tour, {units}), Status::Ok);
        build();
    }
    void build() {
        pages = std::make_unique<TTourPages>(tour, units, host, &window);
        window.resize(1000, 700);
    }
    template <class T> T* find(const char* name) {
        T* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

// A limit is refused when the text is no number or when it does not keep the lower limit strictly
// below the upper one. With 110 and 150 set, an upper limit of 110 fails, and so does a lower
// limit of 150, although each merely equals the other bound. An empty upper field gets the order
// message, not the format message.
TEST(PulsPage, RefusedLimitsShowTheirMessageAndKeepTheOldValue) {
    Pages p;
    auto* otg = p.find<QLineEdit>("edPulsValOtg");
    auto* utg = p.find<QLineEdit>("edPulsValUtg");
    struct Case {
        QLineEdit* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {otg, "12a", "Die Eingabe im Feld Obergrenze ist fehlerhaft!"},
        {otg, "110",
         "Der Wert im Feld Obergrenze muß größer sein als der\nWert im Feld Untergrenze!"},
        {otg, "", "Der Wert im Feld Obergrenze muß größer sein als der\nWert im Feld Untergrenze!"},
        {utg, "1x", "Die Eingabe im Feld Untergrenze ist fehlerhaft!"},
        {utg, "150",
         "Der Wert im Feld Untergrenze muß kleiner sein als der\nWert im Feld Obergrenze!"},
    };
    for (const Case& c : cases) {
        p.host.messages.clear();
        p.host.pendingError = false;
        c.field->setText(QString::fromUtf8(c.text));
        const bool ok =
            c.field == otg ? p.pages->puls()->ExitPulsOtg() : p.pages->puls()->ExitPulsUtg();
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(p.host.messages, QStringList{QString::fromUtf8(c.message)}) << c.text;
        EXPECT_EQ(c.field->text(), c.field == otg ? "150" : "110"); // reset to the current limit
        EXPECT_TRUE(p.host.pendingError);
    }
    EXPECT_EQ(p.tour.PulsOtg, 150);
    EXPECT_EQ(p.tour.PulsUtg, 110);
    EXPECT_TRUE(p.tour.Saved);
    EXPECT_EQ(p.host.limitChanges, 0);
}

// Return runs the same check as leaving the field. After the refused 12a, a valid 140 sets the
// limit, clears pendingError and leaves the text selected, so further typing replaces it.
TEST(PulsPage, EnterKeyChecksTheLimitToo) {
    Pages p;
    auto* otg = p.find<QLineEdit>("edPulsValOtg");
    otg->setText("12a");
    QTest::keyClick(otg, Qt::Key_Return);
    EXPECT_EQ(p.host.messages, QStringList{"Die Eingabe im Feld Obergrenze ist fehlerhaft!"});
    otg->setText("140");
    QTest::keyClick(otg, Qt::Key_Return);
    EXPECT_EQ(p.tour.PulsOtg, 140);
    EXPECT_FALSE(p.host.pendingError);
    EXPECT_EQ(otg->selectedText(), "140");
}

// Raising the upper limit from 150 to 165 brings the peak of 160 into the zone, so the time above
// drops to 0 and the time inside grows. Each accepted limit also bounds the other's arrows by one:
// 165 gives the lower limit a maximum of 164, and a lower limit of 111 gives the upper one a
// minimum of 112.
TEST(PulsPage, AcceptedLimitRecomputesTheZoneAndMovesTheOtherBound) {
    Pages p;
    const tour::TZoneTimes before = p.tour.Slots[0].Zone;
    auto* time = p.find<QLabel>("lbPulsTimeIn");
    const QString shownBefore = time->text();
    auto* otg = p.find<QLineEdit>("edPulsValOtg");
    otg->setText("165");
    EXPECT_TRUE(p.pages->puls()->ExitPulsOtg());
    EXPECT_EQ(p.tour.PulsOtg, 165);
    EXPECT_GT(p.tour.Slots[0].Zone.In, before.In);
    EXPECT_EQ(p.tour.Slots[0].Zone.Above, 0);
    EXPECT_NE(time->text(), shownBefore);
    EXPECT_EQ(p.find<TUpDown>("udPulsUtg")->maximum(), 164);
    EXPECT_FALSE(p.tour.Saved);
    EXPECT_EQ(p.host.limitChanges, 1);

    // An arrow step applies its position as the new lower limit.
    auto* ud = p.find<TUpDown>("udPulsUtg");
    ud->step(1);
    EXPECT_EQ(p.tour.PulsUtg, 111);
    EXPECT_EQ(p.find<QLineEdit>("edPulsValUtg")->text(), "111");
    EXPECT_EQ(p.find<TUpDown>("udPulsOtg")->minimum(), 112);
}

TEST(PulsPage, ZoneBandIsPaintedYellowBetweenTheLimits) {
    Pages p;
    const QImage& img = p.pages->puls()->image();
    int yellow = 0;
    // Looks at every fourth pixel in both directions, one in sixteen, so 1000 hits stand for
    // roughly 16000 yellow pixels. Counting keeps the test independent of where exactly the band
    // lies.
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            yellow += img.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(yellow, 1000);
}

TEST(PulsPage, RecoveryPanelHiddenWithoutMarksAndShownAfterTheFirstMark) {
    Pages p;
    auto* panel = p.find<QWidget>("pnErholung");
    // isHidden() reports the panel's own state. isVisible() would be false here in any case,
    // because the window is not shown.
    EXPECT_TRUE(panel->isHidden());

    tour::edit::MarkProposal proposal = tour::edit::ProposeMark(p.tour, false, 20);
    ASSERT_TRUE(proposal.valid);
    const tour::edit::EditResult r = tour::edit::SetMark(p.tour, proposal, "Anstieg");
    // SetMark works on the tour and knows nothing of the pages; Apply hands them its result so
    // that they catch up.
    p.pages->Apply(r);
    EXPECT_FALSE(panel->isHidden());
    auto* list = p.find<QComboBox>("cbPulsMarke");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentText(), "Anstieg");
    EXPECT_EQ(p.find<QLabel>("lbPulsValStart")->text(), "140");
    EXPECT_EQ(p.find<QLabel>("lbPulsValRec")->text(), "100"); // the last sample, at 70 s
}

TEST(PulsPage, RenamingAMarkKeepsTheChosenEntry) {
    Pages p(VELODAT_DEMO_TOUR);
    auto* list = p.find<QComboBox>("cbPulsMarke");
    ASSERT_EQ(list->count(), 5);
    list->setCurrentIndex(2);
    // Called directly, because setting the index from code does not emit the box's activated
    // signal, which reports a choice by the user.
    p.pages->puls()->ChangeMarke(2);
    TMarkTableModel* model = p.pages->marks()->model();
    ASSERT_TRUE(model->setData(model->index(2, tour::mcName), "Quelle", Qt::EditRole));
    EXPECT_EQ(p.tour.Marks[2].Name, "Quelle");
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(list->currentText(), "Quelle");
    // A rebuild finds the chosen mark again by its new name.
    p.pages->puls()->RefreshMarks();
    EXPECT_EQ(list->currentIndex(), 2);
}

// Slot 1 is a copy of slot 0 with the maximum rate raised by 20 and the minimum altitude by 5. The
// page shows main tour minus second tour, so these appear as -20 (160 - 180) and -5, while the
// untouched mean gives 0.
TEST(EvaluationPage, DifferenceModeWhileComparing) {
    Pages p;
    p.tour.Slots[1] = p.tour.Slots[0];
    p.tour.Slots[1].Stats[tour::chPuls].max += 20;
    p.tour.Slots[1].Stats[tour::chAlti].min += 5;
    auto* mode = p.find<QComboBox>("cbEvaluation");
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_EQ(mode->currentIndex(), 0);

    p.pages->SetCompareMode(true);
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_EQ(mode->currentText(), "Vergleich Haupttour - Untertour");
    EXPECT_EQ(p.find<QLabel>("stEvalValMaxPuls")->text(), "-20");
    EXPECT_EQ(p.find<QLabel>("stEvalValMinAlti")->text(), "-5");
    EXPECT_EQ(p.find<QLabel>("stEvalValMittelPuls")->text(), "0");

    mode->setCurrentIndex(0);
    EXPECT_EQ(p.find<QLabel>("stEvalValMaxPuls")->text(), "160");
    p.pages->SetCompareMode(false);
    EXPECT_FALSE(mode->isEnabled());
}

// Unlike a refused heart rate limit, a bad weight stays in the field. The flag raised by the
// failed check then blocks further commits, even when no field is passed, until a corrected value
// gets through.
TEST(TourPages, SavingWaitsWhileAFieldHoldsAnError) {
    Pages p;
    auto* weight = p.find<QLineEdit>("edUserBodyWeight");
    weight->setText("7x");
    EXPECT_FALSE(p.pages->CommitPendingInput(weight));
    EXPECT_EQ(p.host.messages, QStringList{"Ungültige Eingabe!\nIm Eingabefeld wird ein "
                                           "ganzzahliger Parameter erwartet."});
    EXPECT_EQ(weight->text(), "7x"); // kept, to be corrected
    EXPECT_TRUE(p.host.pendingError);
    // Nothing else focused, the flag alone still blocks.
    EXPECT_FALSE(p.pages->CommitPendingInput(nullptr));

    weight->setText("80");
    EXPECT_TRUE(p.pages->CommitPendingInput(weight));
    EXPECT_EQ(p.tour.BodyWeight, 80);
    EXPECT_EQ(p.host.powerChanges, 1);
    EXPECT_FALSE(p.tour.Saved);

    // Input typed into a limit field is checked before saving too.
    auto* otg = p.find<QLineEdit>("edPulsValOtg");
    otg->setText("12a");
    EXPECT_FALSE(p.pages->CommitPendingInput(otg));
    otg->setText("170");
    EXPECT_TRUE(p.pages->CommitPendingInput(otg));
    EXPECT_EQ(p.tour.PulsOtg, 170);
}

// A weight corrected after the error is taken as it is typed, with no leave check to follow.
TEST(TourPages, CorrectedWeightIsTakenWithoutALeaveCheck) {
    Pages p;
    auto* weight = p.find<QLineEdit>("edUserBodyWeight");
    weight->setText("8x");
    EXPECT_FALSE(p.pages->CommitPendingInput(weight));
    // The typed keys have to replace 8x, not follow it.
    weight->selectAll();
    QTest::keyClicks(weight, "80");
    EXPECT_EQ(p.tour.BodyWeight, 80);
    EXPECT_FALSE(p.tour.Saved);
    EXPECT_FALSE(p.host.pendingError);
    EXPECT_EQ(p.host.messages.size(), 1);
    // Once the field was checked again, typing waits for the next check.
    EXPECT_TRUE(p.pages->CommitPendingInput(weight));
    QTest::keyClicks(weight, "1");
    EXPECT_EQ(p.tour.BodyWeight, 80);
}

TEST(TablePage, ModelShowsTheLoadedTour) {
    Pages p(VELODAT_DEMO_TOUR);
    TTourTableModel* m = p.pages->table()->model();
    ASSERT_EQ(m->rowCount(), p.tour.SampleCount(0));
    ASSERT_EQ(m->rowCount(), 1441);
    EXPECT_EQ(m->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Herzfreq.\n[bpm]");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Zeit\n[hh:mm:ss]");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "lfd.\n");
    EXPECT_EQ(m->headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), "Temperatur\n[°C]");

    const int last = m->rowCount() - 1;
    const tour::TTourSample& s = p.tour.Slots[0].Samples[last];
    EXPECT_EQ(m->index(last, tour::colNr).data().toString(), QString::number(last + 1));
    // The number cell carries two values: its text is the row's position counted from 1, while
    // kCellValueRole returns the sample's stamp.
    EXPECT_EQ(m->index(last, tour::colNr).data(kCellValueRole).toInt(), s.Stamp);
    EXPECT_EQ(m->index(last, tour::colTime).data().toString(), "02:00:00");
    EXPECT_EQ(m->index(last, tour::colTime).data(kCellValueRole).toInt(), 7200);
    EXPECT_EQ(m->index(last, tour::colDist).data().toString(), "52.14");
    EXPECT_EQ(m->index(1, tour::colPuls).data().toString(), "101");
    EXPECT_FLOAT_EQ(m->index(1, tour::colPuls).data(kCellValueRole).toFloat(), 101.0f);
    EXPECT_EQ(m->index(1, tour::colAlti).data().toString(), "418");

    // Texts follow the unit choice.
    p.units.SetDistUnit(1);
    p.pages->table()->Refresh();
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Weg\n[mi]");
}

TEST(TablePage, DeletingSelectedRowsAsksFirst) {
    Pages p;
    TTablePage* table = p.pages->table();
    table->selectSamples(2, 4);
    // The range is half open: 2 is the first selected sample and 4 the one after the last, so two
    // of the eight go.
    ASSERT_EQ(table->selectedSamples(), std::pair(2, 4));

    // A refusal must keep the selection as well as the data, since the Delete key below works on
    // the same rows.
    p.host.answer = QMessageBox::No;
    table->ItemTableDeleteClick();
    EXPECT_EQ(p.host.messages, QStringList{"Möchten Sie die Daten löschen?"});
    EXPECT_EQ(p.tour.SampleCount(0), 8);

    p.host.answer = QMessageBox::Yes;
    QTest::keyClick(table->grid(), Qt::Key_Delete);
    EXPECT_EQ(p.tour.SampleCount(0), 6); // samples 2 and 3 go, sample 4 takes their place
    EXPECT_EQ(table->model()->rowCount(), 6);
    EXPECT_FALSE(p.tour.Saved);
}

TEST(MarkPage, MarksOfTheLoadedTour) {
    Pages p(VELODAT_DEMO_TOUR);
    TMarkTableModel* m = p.pages->marks()->model();
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), "Herzfrequenz\n[bpm]");
    EXPECT_EQ(m->index(0, tour::mcNr).data().toString(), "1");
    EXPECT_EQ(m->index(0, tour::mcDate).data().toString(), "14.06.2008");
    EXPECT_EQ(m->index(0, tour::mcClock).data().toString(), "09:51");
    EXPECT_EQ(m->index(0, tour::mcTime).data().toString(), "00:21:00");
    EXPECT_EQ(m->index(0, tour::mcDist).data().toString(), "9.37");
    EXPECT_EQ(m->index(0, tour::mcPuls).data(kCellValueRole).toInt(), 134);
    EXPECT_EQ(m->index(0, tour::mcName).data().toString(), "Fuß Kapellenberg");
    EXPECT_TRUE(m->flags(m->index(0, tour::mcName)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, tour::mcTime)) & Qt::ItemIsEditable);
    // Loading makes the first mark's name cell current, and the delete command below acts on that
    // row without any selection being made here.
    EXPECT_EQ(p.pages->marks()->grid()->currentIndex(), m->index(0, tour::mcName));

    p.host.answer = QMessageBox::Yes;
    p.pages->marks()->ItemMarkDeleteClick();
    EXPECT_EQ(p.host.messages,
              QStringList{"Möchten Sie die Marke Fuß Kapellenberg, 09:51 Uhr löschen"});
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(p.find<QComboBox>("cbPulsMarke")->count(), 4);
}

TEST(InfoPage, TextsEditedOnThePageReachTheTour) {
    Pages p(VELODAT_DEMO_TOUR);
    EXPECT_EQ(p.find<QLabel>("lbInfoRecDate")->text(), "14.06.2008");
    EXPECT_FALSE(p.pages->info()->countersShown()); // a TAV5 keeps no counters
    auto* title = p.find<QLineEdit>("edInfoValName");
    EXPECT_EQ(title->text(), "Runde über den Kapellenberg");
    EXPECT_TRUE(p.tour.Saved);
    // The key goes in at the end of the title and reaches the tour at once, with no leave check or
    // commit call in between.
    QTest::keyClicks(title, "!");
    EXPECT_EQ(p.tour.Texts.Title, "Runde über den Kapellenberg!");
    EXPECT_FALSE(p.tour.Saved);
}
