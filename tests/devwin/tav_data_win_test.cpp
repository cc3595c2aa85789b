// The device memory window on its own: totals and list of each kind, hidden values, opening a
// tour, refresh after a units change, the date boxes, saving and the close query.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "demo_image.h"
#include "device/ui/tav_data_win.h"
#include "device/ui/tour_list_print.h"
#include "test_support.h"
#include "views/child_tour.h"

namespace vd::device::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a new temporary directory and a new host. Windows are locals of the test bodies,
// so they are gone before these members are destroyed.
class TavDataWin : public testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before the first widget is made. The object is a static,
        // so later tests reuse it.
        app();
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths in
        // a directory that does not exist.
        ASSERT_TRUE(dir_.isValid());
        host_.dataDir = dir_.path();
    }
    fs::path path(const char* name) const { return fs::path(dir_.filePath(name).toStdString()); }

    std::unique_ptr<TTAVDataWin> window() {
        return std::make_unique<TTAVDataWin>(host_, QString());
    }
    // Finds the label by its Qt object name. The result is dereferenced at once, so a name that no
    // label has crashes the test instead of failing it.
    static QString text(const TTAVDataWin& w, const char* name) {
        return w.findChild<QLabel*>(name)->text();
    }
    // Reads the displayed text of every column. QTableWidget returns null for a cell without an
    // item, so the row must exist and be completely filled.
    static QStringList row(const TTAVDataWin& w, int r) {
        QStringList out;
        for (int c = 0; c < TTAVDataWin::kColumns; ++c)
            out << w.grid()->item(r, c)->text();
        return out;
    }
    static QStringList headings(const TTAVDataWin& w) {
        QStringList out;
        for (int c = 0; c < TTAVDataWin::kColumns; ++c)
            out << w.grid()->horizontalHeaderItem(c)->text();
        return out;
    }
    // Asks isHidden() and not isVisible(), because most tests never show the window. A child of an
    // unshown window is never visible, while isHidden() tells whether the child itself was hidden.
    static bool shown(const TTAVDataWin& w, const char* name) {
        return !w.findChild<QWidget*>(name)->isHidden();
    }

    QTemporaryDir dir_;
    FakeHost host_;
};

TEST_F(TavDataWin, EmptyUntilLoaded) {
    auto w = window();
    EXPECT_FALSE(w->HasData());
    EXPECT_TRUE(w->FileName().isEmpty());
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_FALSE(shown(*w, "sgData"));
    EXPECT_FALSE(shown(*w, "pnBike"));
    EXPECT_EQ(text(*w, "lbDist"), "Kilometerstand [km]:");
    EXPECT_EQ(text(*w, "lbClimb"), "Höhenmeter bergauf [m]:");
    EXPECT_EQ(text(*w, "stGesamtDist"), "");
    // Without data save() has to refuse, even when asked to take over the name, and it must not
    // leave an empty file behind.
    EXPECT_FALSE(w->save(QString::fromStdString(path("x.dat").string()), true));
    EXPECT_FALSE(fs::exists(path("x.dat")));
}

TEST_F(TavDataWin, Tav5TotalsListAndHiddenValues) {
    // The rides store only month and day. The year 2008 expected below comes from the file's
    // modification date, which writeRawFile sets to 1 July 2008 by default and which the host's
    // RawFile = 1 selects.
    const fs::path file = writeRawFile(path("demo.dat"), demoTav5Image());
    auto w = window();
    ASSERT_TRUE(w->load(QString::fromStdString(file.string())));
    EXPECT_TRUE(w->HasData());
    EXPECT_EQ(w->windowTitle(), QString::fromStdString("Rohdaten - " + file.string()));
    EXPECT_TRUE(w->findChild<QStatusBar*>("StatusBar")->currentMessage().startsWith("TAV5: "));
    EXPECT_TRUE(host_.shown.empty());

    // Bike1 306:46:10 + Bike2 56:29:05; distances and climbs in metres from the counters.
    const char* fields[][3] = {{"stGesamtDist", "stBike1Dist", "stBike2Dist"},
                               {"stGesamtTime", "stBike1Time", "stBike2Time"},
                               {"stGesamtClimb", "stBike1Climb", "stBike2Climb"},
                               {"stGesamtDescent", "stBike1Descent", "stBike2Descent"}};
    // The first column is the sum of the two bikes: 9876540 m + 1234560 m = 11111100 m, shown as
    // 11111.10 km, and 1104370 s + 203345 s = 1307715 s, shown as 363:15:15. Climb and descent
    // stay in whole metres, such as 61230 + 8870 = 70100.
    const char* expected[][3] = {{"11111.10", "9876.54", "1234.56"},
                                 {"363:15:15", "306:46:10", "56:29:05"},
                                 {"70100", "61230", "8870"},
                                 {"69770", "60980", "8790"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(text(*w, fields[r][c]), expected[r][c]) << fields[r][c];
    EXPECT_TRUE(shown(*w, "pnBike"));
    EXPECT_TRUE(shown(*w, "sgData"));

    EXPECT_EQ(headings(*w), QStringList({"lfd.", "Datum", "Uhrzeit", "Rec-Zeit", "Strecke [km]",
                                         "Fahrzeit", "Modus"}));
    ASSERT_EQ(w->grid()->rowCount(), int(kDemoRides.size()));
    const QStringList first = row(*w, 0);
    // The first ride lasts 95 minutes at 5 s, which is 1140 samples or exactly 190 full records.
    // The writer still closes it with a partial record of 1 * 5 - 2 = 3 s, hence 01:35:03 and not
    // 01:35:00.
    EXPECT_EQ(first.mid(0, 4), QStringList({"1", "12.04.2008", "09:30", "01:35:03"}));
    EXPECT_EQ(row(*w, 5).mid(0, 3), QStringList({"6", "14.06.2008", "09:30"}));
    // Hidden values: the start record's word and the tour's date as a day number.
    EXPECT_EQ(w->grid()->item(0, 0)->data(Qt::UserRole).toLongLong(),
              ImageBuilder::kTav5AreaByte / 2);
    EXPECT_EQ(w->grid()->item(0, 1)->data(Qt::UserRole).toLongLong(),
              qlonglong(*encodeDate(2008, 4, 12)));
    EXPECT_EQ(w->grid()->verticalHeader()->defaultSectionSize(), 17);
}

TEST_F(TavDataWin, TotalsByKindAndAnImageWithoutTours) {
    struct Case {
        DeviceKind kind;
        bool bikePanel, descent, anyTotal;
    };
    // The flags stand for pnBike shown, stGesamtDescent shown and stGesamtDist not empty. All four
    // images get the same words 139 and 140, so the empty total of {1, 1} also shows that these
    // words are not taken for a counter there.
    const Case cases[] = {
        {{1, 0}, false, true, true},  // lifetime counters of the header in "Gesamt"
        {{1, 1}, false, true, false}, // no totals at all
        {{1, 3}, true, true, true},   // TAV4Pro: per bike
        {{2, 0}, true, false, true},  // VX414M: per bike, no descent
    };
    for (const Case& c : cases) {
        // Names the failing kind as a two-digit number, so {1, 3} appears as 13.
        SCOPED_TRACE(c.kind.kind * 10 + c.kind.variant);
        ImageBuilder b(c.kind);
        b.setWord(139, 0); // kind 1: lifetime km (high, low)
        b.setWord(140, 1234);
        // Every pass overwrites the same file. The window of the pass before is already destroyed
        // by then.
        const fs::path file = writeRawFile(path("kind.dat"), b.bytes);
        auto w = window();
        ASSERT_TRUE(w->load(QString::fromStdString(file.string())));
        EXPECT_EQ(w->grid()->rowCount(), 0);
        EXPECT_TRUE(shown(*w, "sgData"));
        EXPECT_EQ(shown(*w, "pnBike"), c.bikePanel);
        EXPECT_EQ(shown(*w, "stGesamtDescent"), c.descent);
        EXPECT_EQ(!text(*w, "stGesamtDist").isEmpty(), c.anyTotal);
    }
}

TEST_F(TavDataWin, UnitChangeRefreshesCaptionsListAndTotals) {
    const fs::path file = writeRawFile(path("demo.dat"), demoTav5Image());
    auto w = window();
    ASSERT_TRUE(w->load(QString::fromStdString(file.string())));
    const QString kmDist = w->grid()->item(0, TTAVDataWin::colDist)->text();
    // Selects a row other than the first, so that a refresh that fell back to the top of the list
    // would be noticed at the end.
    w->grid()->selectRow(3);
    // Value 1 selects miles, feet and the month-first date with a 12-hour clock, as the texts
    // expected below show. All three are changed before the single refresh().
    host_.units_.SetDistUnit(1);
    host_.units_.SetAltiUnit(1);
    host_.units_.SetDateFormat(1);
    w->refresh();
    EXPECT_EQ(text(*w, "lbDist"), "Kilometerstand [mi]:");
    EXPECT_EQ(text(*w, "lbDescent"), "Höhenmeter bergab [ft]:");
    EXPECT_EQ(headings(*w)[TTAVDataWin::colDist], "Strecke [mi]");
    EXPECT_EQ(row(*w, 0)[TTAVDataWin::colDate], "04/12/2008");
    EXPECT_EQ(row(*w, 0)[TTAVDataWin::colTime], "09:30 am");
    EXPECT_NE(row(*w, 0)[TTAVDataWin::colDist], kmDist);
    // 61230 / 0.3048 = 200885.8, rounded to the nearest foot.
    EXPECT_EQ(text(*w, "stBike1Climb"), "200886"); // 61230 m in feet
    EXPECT_EQ(w->grid()->currentRow(), 3);         // the selection stays
    EXPECT_TRUE(host_.shown.empty());              // no date boxes again
}

TEST_F(TavDataWin, DateProblemsAreReportedAndTheRowsListed) {
    ImageBuilder b(DeviceKind{3, 0});
    b.tour(2, 29, 10, 0, 20, 10); // 2005 has no 29 February: 1 March, set the device's date
    b.tour(13, 2, 11, 0, 20, 10); // no such month
    b.tour(3, 2, 25, 0, 20, 10);  // no such hour
    // The year matters here: in 2008, the default of writeRawFile, 29 February exists and the
    // first box would not appear.
    const fs::path file = writeRawFile(path("dates.dat"), b.bytes, 2005, 6);
    auto w = window();
    ASSERT_TRUE(w->load(QString::fromStdString(file.string())));
    // One box for each bad tour, in the order of the tours. No answers are queued, so the host
    // replies Ok to each, also to the first one, which offers Cancel as well.
    ASSERT_EQ(host_.shown.size(), 3u);
    EXPECT_EQ(host_.shown[0].caption, "Datumsfehler");
    EXPECT_EQ(host_.shown[0].text, "Datum des TAV4 einstellen.");
    EXPECT_EQ(host_.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(host_.shown[1].caption, "Fehler");
    EXPECT_TRUE(host_.shown[1].text.startsWith("Fehler beim Konvertieren des Datumsformates"));
    EXPECT_EQ(host_.shown[2].text, "Fehler beim Konvertieren der Uhrzeit '25:00:00'");
    ASSERT_EQ(w->grid()->rowCount(), 3);
    QStringList dates;
    for (int r = 0; r < 3; ++r)
        dates << row(*w, r)[TTAVDataWin::colDate];
    // Looks for the dates anywhere in the column, so the test does not depend on the order of the
    // rows.
    EXPECT_TRUE(dates.contains("01.03.2005"));
    EXPECT_TRUE(dates.contains("")); // the date that could not be formed
}

TEST_F(TavDataWin, DoubleClickAndEnterOpenTheSelectedTour) {
    const fs::path file = writeRawFile(path("demo.dat"), demoTav5Image());
    auto w = window();
    ASSERT_TRUE(w->load(QString::fromStdString(file.string())));
    // Runs the action and returns the tour window that is among the top-level widgets afterwards
    // but was not before, or null if none appeared. Because of this comparison the second call is
    // not confused by the first tour, which is still open.
    auto openedBy = [&](auto action) -> views::TChildTour* {
        const auto before = QApplication::topLevelWidgets();
        action();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* tour = qobject_cast<views::TChildTour*>(t); tour && !before.contains(t))
                return tour;
        return nullptr;
    };
    // Rows count from 0, so this is the third ride of kDemoRides, 3 May at 08:15, and the tour is
    // number 3.
    w->grid()->selectRow(2);
    views::TChildTour* clicked = openedBy([&] { w->sgDataDblClick(); });
    ASSERT_TRUE(clicked);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key directly and returns after it was handled, so the new window can
    // be looked for at once. Row 2 is still selected, which is why both ways must open the same
    // tour.
    views::TChildTour* entered = openedBy([&] { QApplication::sendEvent(w->grid(), &enter); });
    ASSERT_TRUE(entered);

    for (views::TChildTour* t : {clicked, entered}) {
        EXPECT_EQ(t->caption(), QString::fromStdString("Tour3 - " + file.string()));
        EXPECT_EQ(t->FileName(), file.string());
        EXPECT_FALSE(t->data().Saved);
        EXPECT_EQ(t->data().TourNumber, 3);
        EXPECT_DOUBLE_EQ(t->data().RecStart, *encodeDate(2008, 5, 3) + *encodeTime(8, 15, 0));
        // 185 minutes at 10 s.
        EXPECT_GE(t->data().Slots[0].Samples.size(), 185u * 6);
        // The writer puts one mark into each ride, a third of the way in. Here that is sample 370
        // of 1110, in record 61 at 10 * 4 + 1 = 41 s.
        EXPECT_EQ(t->data().Marks.size(), 1u);
    }
    EXPECT_EQ(clicked->data().Slots[0].Samples.size(), entered->data().Slots[0].Samples.size());
    // Both tours are unsaved, so a No is ready for each before they are deleted. With an empty
    // queue the host would answer Ok.
    host_.answers = {QMessageBox::No, QMessageBox::No};
    delete clicked;
    delete entered;
}

TEST_F(TavDataWin, FailedLoadKeepsTheWindowAsItWas) {
    const fs::path good = writeRawFile(path("demo.dat"), demoTav5Image());
    std::string damaged = writeRawData(demoTav5Image(), RawLayout::Tav5);
    damaged[100] ^= 1; // the checksum no longer fits
    // The bytes are written directly because writeRawFile would produce a valid file. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(path("bad.dat"), std::ios::binary) << damaged;
    auto w = window();
    EXPECT_FALSE(w->load(QString::fromStdString(path("bad.dat").string())));
    EXPECT_FALSE(w->HasData());
    // The damaged file is tried on an empty window first and then on a loaded one, since the
    // failure must leave either state alone.
    ASSERT_TRUE(w->load(QString::fromStdString(good.string())));
    const QString title = w->windowTitle();
    EXPECT_FALSE(w->load(QString::fromStdString(path("bad.dat").string())));
    EXPECT_TRUE(host_.shown.empty()); // a damaged file is no reading failure
    // A file that cannot be read is told with its reason.
    fs::create_directory(path("folder.dat"));
    EXPECT_FALSE(w->load(QString::fromStdString(path("folder.dat").string())));
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text.toStdString(), "Die Datei " + path("folder.dat").string() +
                                                     " kann nicht gelesen werden: ist ein Ordner, "
                                                     "keine Datei.");
    EXPECT_FALSE(w->load(QString::fromStdString(path("missing.dat").string())));
    // By now three loads have failed on the loaded window: the damaged file, the folder and the
    // missing file. Title, name and rows must still be those of the good one.
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_EQ(w->FileName().toStdString(), good.string());
    EXPECT_EQ(w->grid()->rowCount(), int(kDemoRides.size()));
}

TEST_F(TavDataWin, SavingKeepsOrTakesTheFileName) {
    const fs::path file = writeRawFile(path("demo.dat"), demoTav5Image());
    auto w = window();
    ASSERT_TRUE(w->load(QString::fromStdString(file.string())));
    const QString backup = QString::fromStdString(path("backup.dat").string());
    // With false, save() only writes a copy and the window keeps its file name. With true, as
    // further down, it goes on under the new name.
    ASSERT_TRUE(w->save(backup, false));
    EXPECT_EQ(w->FileName().toStdString(), file.string());
    std::ifstream a(file, std::ios::binary), b(path("backup.dat"), std::ios::binary);
    // The empty braces are the end iterators. This form of std::equal also compares the lengths,
    // so a backup cut short does not pass.
    EXPECT_TRUE(
        std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));

    const QString other = QString::fromStdString(path("other.dat").string());
    ASSERT_TRUE(w->save(other, true));
    EXPECT_EQ(w->FileName(), other);
    // After taking a new name the title is the bare path, without the "Rohdaten - " that load()
    // puts in front.
    EXPECT_EQ(w->windowTitle(), other);

    EXPECT_FALSE(w->save(QString::fromStdString(path("no/such/folder/x.dat").string()), true));
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text.toStdString(),
              "Die Rohdaten konnten nicht in der Datei " + path("no/such/folder/x.dat").string() +
                  " gespeichert werden: Datei oder Ordner nicht gefunden.");
    // The failed save asked for the new name too, but the name changes only when the file was
    // written.
    EXPECT_EQ(w->FileName(), other);
}

TEST_F(TavDataWin, CloseQueryWhileTheDataAreOnlyInTheDownloadFile) {
    const fs::path download = writeRawFile(path("connect.dat"), demoTav5Image());
    // Holds the same bytes as the download file, so only the file's name can decide whether the
    // window asks.
    const fs::path kept = writeRawFile(path("kept.dat"), demoTav5Image());
    struct Case {
        const fs::path* file;
        QMessageBox::StandardButton answer;
        bool saveAsResult;
        bool closes;
        int saveAsCalls;
    };
    // No closes without saving and Cancel keeps the window open. Yes calls the host's FileSaveAs
    // once and closes only if that succeeded. The last case queues Cancel on purpose: if the
    // question were asked after all, the window would stay open and the case would fail.
    const Case cases[] = {
        {&download, QMessageBox::No, false, true, 0},
        {&download, QMessageBox::Cancel, false, false, 0},
        {&download, QMessageBox::Yes, true, true, 1},
        {&download, QMessageBox::Yes, false, false, 1},
        {&kept, QMessageBox::Cancel, false, true, 0}, // not asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        // Clears the boxes, answers and call count of the previous case. The data directory is
        // lost with them and must be set again before the window is made.
        host_ = FakeHost();
        host_.dataDir = dir_.path();
        host_.answers = {c.answer};
        host_.saveAsResult = c.saveAsResult;
        auto w = window();
        ASSERT_TRUE(w->load(QString::fromStdString(c.file->string())));
        w->show();
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(host_.saveAsCalls, c.saveAsCalls);
        const bool asked = c.file == &download;
        ASSERT_EQ(host_.shown.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(host_.shown[0].caption, "Achtung");
            EXPECT_EQ(host_.shown[0].text, "Möchten Sie die Rohdaten speichern?");
            EXPECT_EQ(host_.shown[0].icon, QMessageBox::Warning);
        }
    }
}

TEST_F(TavDataWin, PrintsTheListOverAsManyPagesAsItNeeds) {
    EXPECT_EQ(listRowsPerPage(60), 56);
    // Checks the lower bound: a very small value still gives one row, not zero or a negative
    // count.
    EXPECT_EQ(listRowsPerPage(2), 1);
    // The six demo rides must fit on one page. The full image repeats rides until at most 55
    // records are left in the ring, which gives a list too long for one page.
    for (bool full : {false, true}) {
        const fs::path file = writeRawFile(path("list.dat"), demoTav5Image(full));
        auto w = window();
        ASSERT_TRUE(w->load(QString::fromStdString(file.string())));
        QPrinter printer(QPrinter::HighResolution);
        // Printing to a PDF file needs no real printer, and the pages can be counted afterwards.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        const QString pdf = dir_.filePath(full ? "full.pdf" : "demo.pdf");
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(w->print(printer));
        EXPECT_EQ(printer.docName(), "Velodat - Rohdaten");
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Counts the page objects in the PDF text. The line break in the pattern matters: without
        // it the page tree's "/Type /Pages" would be counted as well.
        const int pages = int(f.readAll().count("/Type /Page\n"));
        if (full)
            EXPECT_GE(pages, 2) << w->grid()->rowCount() << " rows";
        else
            EXPECT_EQ(pages, 1);
    }
}

} // namespace
} // namespace vd::device::test
