// The "Tourenbuch" window over a small generated library: rows at once from the index, filters
// and the selection's sum, the chart per period with today's period marked, a file written
// while the window is open, double click, and the main window's menu item and tool button. The
// date filter typed and cleared, the folder list, the chart over the whole library, damaged
// rows, files that are not tours, and an index that cannot be kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "book/ui/book_window.h"
#include "book/ui/period_chart.h"
#include "book/ui/ride_table_model.h"
#include "library_gen.h"
#include "platform/ini.h"
#include "shell/ui/main_form.h"
#include "support/scratch_dir.h"
#include "vx/core/conversion.h"
#include "vx/core/recording.h"
#include "vx/core/text_file.h"

namespace vd::book {
namespace {
namespace fs = std::filesystem;

QApplication& app() {
    static int argc = 1;
    static char name[] = "book_window_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics go first at exit.
    static auto* instance = new QApplication(argc, argv);
    // Numbers in the window follow the session's language: these checks read German ones.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return *instance;
}

bool waitSynced(TBookWindow& w, int ms = 20000) {
    QSignalSpy spy(&w, &TBookWindow::synced);
    return spy.wait(ms);
}

class BookWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_FALSE(dir_.path().empty());
        lib_ = dir_.path() / "lib";
        made_ = test::makeLibrary(lib_.string(), {.rides = 60, .firstYear = 2019, .years = 2});
        index_ = QString::fromStdString((dir_.path() / "cache" / "book.sqlite").string());
    }
    std::unique_ptr<TBookWindow> window() {
        auto w = std::make_unique<TBookWindow>(QStringList{QString::fromStdString(lib_.string())},
                                               index_, ReadOptions{});
        w->setToday(QDate(2020, 6, 17));
        return w;
    }

    vd::test::ScratchDir dir_{"book_window_test"};
    fs::path lib_;
    std::vector<test::MadeRide> made_;
    QString index_;
};

TEST_F(BookWindowTest, FiltersSumsAndChart) {
    auto w = window();
    ASSERT_TRUE(waitSynced(*w));
    EXPECT_EQ(w->proxy()->rowCount(), 60);
    EXPECT_EQ(w->unreadableList()->count(), 0);
    EXPECT_TRUE(w->sumText().startsWith("Alle angezeigten: 60 Fahrten")) << w->sumText().toStdString();

    // Newest first; the two newest rides selected: their sum, in German number format.
    w->table()->selectRow(0);
    w->table()->selectionModel()->select(w->proxy()->index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    long long dist = made_[59].dist10m + made_[58].dist10m;
    const QString km = QLocale(QLocale::German).toString(dist / 100.0, 'f', 2);
    EXPECT_EQ(w->sumText(), QString("Auswahl: 2 Fahrten, %1 km, Dauer 4:00:00, Fahrzeit 4:00:00, "
                                    "%2 Höhenmeter")
                                .arg(km)
                                .arg(w->model()->ride(59).summary.ascentM +
                                     w->model()->ride(58).summary.ascentM));

    w->textFilter()->setText("titisee"); // start place of every third saved tour file
    const int titisee = w->proxy()->rowCount();
    EXPECT_GT(titisee, 0);
    EXPECT_LT(titisee, 60);
    w->textFilter()->clear();
    w->findChild<QComboBox*>("BookDevice")->setCurrentIndex(1); // TAV4: the memory images
    EXPECT_EQ(w->proxy()->rowCount(), 12); // rides 8 and 9 of every ten
    w->findChild<QComboBox*>("BookDevice")->setCurrentIndex(0);

    // Months from the first ride to today's, today's marked in the series.
    w->setPeriod(Period::Month);
    const auto& series = w->chart()->series();
    ASSERT_FALSE(series.empty());
    EXPECT_EQ(series.front().period, "2019-01");
    EXPECT_EQ(series.back().period, "2020-12");
    long long chartDist = 0;
    for (const PeriodTotals& p : series)
        chartDist += p.totals.dist10m;
    long long madeDist = 0;
    for (const test::MadeRide& m : made_)
        madeDist += m.dist10m;
    EXPECT_EQ(chartDist, madeDist);
    w->setPeriod(Period::Year);
    EXPECT_EQ(w->chart()->series().size(), 2u);
}

TEST_F(BookWindowTest, FollowsFilesWrittenWhileOpenAndOpensTheBestFile) {
    auto w = window();
    ASSERT_TRUE(waitSynced(*w));
    ASSERT_EQ(w->proxy()->rowCount(), 60);

    // A ride written while the window is open shows up; so does a damaged file in a new folder.
    const auto rec = test::makeRecording(2020, 6, 16, 7, 30, 180, 300, 140);
    vx::VxRecording parsed;
    ASSERT_EQ(vx::readRecording(rec, parsed), Status::Ok);
    QElapsedTimer t;
    t.start();
    std::ofstream(lib_ / "texte" / "neu.txt", std::ios::binary)
        << vx::textFileContent(vx::convertRecording(parsed));
    while (w->proxy()->rowCount() == 60 && t.elapsed() < 10000)
        waitSynced(*w, 1000);
    EXPECT_EQ(w->proxy()->rowCount(), 61);
    fs::create_directories(lib_ / "neu");
    { std::ofstream(lib_ / "neu" / "kaputt.tur") << "Velodat - Tour\n1\n"; }
    while (w->unreadableList()->count() == 0 && t.elapsed() < 10000)
        waitSynced(*w, 1000);
    ASSERT_EQ(w->unreadableList()->count(), 1);
    EXPECT_TRUE(w->unreadableList()->item(0)->text().endsWith("kaputt.tur: beschädigt oder unvollständig"))
        << w->unreadableList()->item(0)->text().toStdString();

    // Double click on a ride found in an archive and in a tour file: the tour file opens.
    QSignalSpy opened(w.get(), &TBookWindow::openRide);
    for (int r = 0; r < w->proxy()->rowCount(); ++r) {
        const BookRide& ride = w->model()->ride(w->proxy()->mapToSource(w->proxy()->index(r, 0)).row());
        if (ride.files.size() == 2 && !ride.files[0].part.empty()) {
            emit w->table()->doubleClicked(w->proxy()->index(r, 0));
            break;
        }
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0][0].toString().endsWith(".tur"));
    EXPECT_TRUE(opened[0][1].toString().isEmpty());
}

TEST_F(BookWindowTest, DateFilterTakesTypedDatesAndClearsAndItsCalendarOpensNearTheRides) {
    auto w = window();
    ASSERT_TRUE(waitSynced(*w));
    const DateTime april2019 = *encodeDate(2019, 4, 1);
    int upToMarch = 0;
    for (const test::MadeRide& m : made_)
        upToMarch += m.start < april2019;
    ASSERT_GT(upToMarch, 0);
    ASSERT_LT(upToMarch, 60);

    // The calendar opens at today inside the library's dates, at its last ride after them.
    EXPECT_EQ(w->calendarDate(w->toField()), QDate(2020, 6, 17));
    w->setToday(QDate(2026, 12, 18));
    const DateParts last = decodeDateTime(made_.back().start);
    EXPECT_EQ(w->calendarDate(w->toField()), QDate(last.year, last.month, last.day));
    w->setToday(QDate(1990, 1, 1));
    const DateParts first = decodeDateTime(made_.front().start);
    EXPECT_EQ(w->calendarDate(w->fromField()), QDate(first.year, first.month, first.day));

    QTest::keyClicks(w->toField(), "31.03.2019");
    EXPECT_EQ(w->toField()->text(), "31.03.2019");
    EXPECT_EQ(w->proxy()->rowCount(), upToMarch);
    EXPECT_EQ(w->calendarDate(w->toField()), QDate(2019, 3, 31));
    EXPECT_TRUE(w->sumText().startsWith(QString("Alle angezeigten: %1 Fahrten").arg(upToMarch)));
    w->toField()->clear(); // what the field's clear button does
    EXPECT_EQ(w->proxy()->rowCount(), 60);
    QTest::keyClicks(w->fromField(), "2020-01-01");
    const int from2020 = w->proxy()->rowCount();
    EXPECT_GT(from2020, 0);
    EXPECT_LT(from2020, 60);
    // A date half typed bounds nothing.
    w->fromField()->setText("31.03.20");
    EXPECT_EQ(w->proxy()->rowCount(), 60);
}

TEST_F(BookWindowTest, FolderListAddsAndRemovesFoldersButKeepsTheDataFolder) {
    const fs::path more = dir_.path() / "more";
    test::makeLibrary(more.string(), {.rides = 10, .firstYear = 2007, .years = 2});
    auto w = window();
    ASSERT_TRUE(waitSynced(*w));
    ASSERT_EQ(w->folderList()->count(), 1);
    QSignalSpy edited(w.get(), &TBookWindow::foldersEdited);

    w->addFolder(QString::fromStdString(more.string()));
    ASSERT_TRUE(waitSynced(*w));
    EXPECT_EQ(w->proxy()->rowCount(), 70);
    ASSERT_EQ(w->folderList()->count(), 2);
    EXPECT_EQ(w->folderList()->item(1)->text().toStdString(), more.string());
    ASSERT_EQ(edited.size(), 1);

    auto* remove = w->findChild<QPushButton*>("BookRemoveFolder");
    w->folderList()->setCurrentRow(0);
    EXPECT_FALSE(remove->isEnabled()); // the data folder
    w->folderList()->setCurrentRow(1);
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(w->proxy()->rowCount(), 60);
    EXPECT_EQ(w->folderList()->count(), 1);
    ASSERT_EQ(edited.size(), 2);
    EXPECT_EQ(edited[1][0].toStringList(), QStringList{QString::fromStdString(lib_.string())});
    w->removeFolder(0);
    EXPECT_EQ(w->folders().size(), 1);
}

TEST(BookChart, SpansTheWholeLibraryWithTheValueUnderTheMouse) {
    app();
    std::vector<BookRide> rides(2);
    rides[0].summary.start = *encodeDate(2007, 5, 6) + 0.4;
    rides[0].summary.dist10m = 4260;
    rides[1].summary.start = *encodeDate(2026, 3, 1) + 0.4;
    rides[1].summary.dist10m = 100;
    PeriodChart chart;
    chart.resize(500, 220);
    chart.setData(rides, Period::Month, Measure::Distance, "2026-12");
    ASSERT_EQ(chart.series().front().period, "2007-05");
    ASSERT_EQ(chart.series().size(), 236u);
    chart.grab(); // painted without a fault with bars thinner than a pixel pair
    // Across the plot, left to right, the first bar is May 2007 and the last December 2026.
    QString firstText, lastText;
    for (int x = 0; x < chart.width(); ++x) {
        const QString t = chart.textAt(QPoint(x, chart.height() / 2));
        if (!t.isEmpty() && firstText.isEmpty())
            firstText = t;
        if (!t.isEmpty())
            lastText = t;
    }
    EXPECT_EQ(firstText, "2007-05: 43 km");
    EXPECT_EQ(lastText, "2026-12: 0 km");
    EXPECT_TRUE(chart.textAt(QPoint(1, 1)).isEmpty());
}

TEST_F(BookWindowTest, DamagedRowsAreMarkedSumsSayTheyCountAndNonTourFilesAreNamed) {
    const fs::path demo = VELODAT_SOURCE_DIR "/data/demo.tur";
    fs::copy_file(demo, lib_ / "halb.tur");
    fs::resize_file(lib_ / "halb.tur", fs::file_size(demo) / 2);
    std::ofstream(lib_ / "einkauf.tur") << "Brot, Milch";
    auto w = window();
    ASSERT_TRUE(waitSynced(*w));
    ASSERT_EQ(w->proxy()->rowCount(), 61);
    int marked = 0;
    for (int r = 0; r < w->model()->rowCount(); ++r) {
        const QModelIndex date = w->model()->index(r, RideTableModel::colDate);
        const bool damaged = w->model()->ride(r).summary.damaged != 0;
        EXPECT_EQ(!w->model()->data(date, Qt::DecorationRole).isNull(), damaged);
        marked += damaged;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(w->sumText().startsWith("Alle angezeigten: 61 Fahrten"));
    EXPECT_TRUE(w->sumText().endsWith("; mitgezählt: 1 aus beschädigten Dateien"))
        << w->sumText().toStdString();
    QStringList items;
    for (int i = 0; i < w->unreadableList()->count(); ++i)
        items << w->unreadableList()->item(i)->text();
    EXPECT_TRUE(items.filter("einkauf.tur: keine Tourdatei").size() == 1) << items.join('|').toStdString();
    EXPECT_TRUE(items.filter("halb.tur: beschädigt oder unvollständig").size() == 1);
}

TEST_F(BookWindowTest, IndexThatCannotBeKeptIsSaidInTheStatusLineAndEveryRideShown) {
    const fs::path elsewhere = dir_.path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, dir_.path() / "link");
    TBookWindow w({QString::fromStdString(lib_.string())},
                  QString::fromStdString((dir_.path() / "link" / "book.sqlite").string()), ReadOptions{});
    ASSERT_TRUE(waitSynced(w));
    EXPECT_EQ(w.proxy()->rowCount(), 60);
    EXPECT_TRUE(w.statusText().contains("Ordner nicht privat")) << w.statusText().toStdString();
    EXPECT_TRUE(w.statusText().contains("die Fahrten wurden aus den Dateien gelesen"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(BookWindowTest, MainWindowMenuAndButtonOpenOneBookWindow) {
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((dir_.path() / "xdg").string()));
    shell::TMainForm::Places places;
    places.iniPath = QString::fromStdString((dir_.path() / "velodat.ini").string());
    places.dataDir = QString::fromStdString(lib_.string());
    shell::TMainForm main(places, false);
    main.show();
    QAction* item = main.findChild<QAction*>("FileBookItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "&Tourenbuch...");
    auto* button = main.findChild<QToolBar*>("SpeedBar")->findChild<QWidget*>("BookButton");
    ASSERT_TRUE(button);
    item->trigger();
    item->trigger();
    int books = 0;
    TBookWindow* book = nullptr;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* b = qobject_cast<TBookWindow*>(sub->widget())) {
            ++books;
            book = b;
        }
    ASSERT_EQ(books, 1);
    ASSERT_TRUE(waitSynced(*book));
    EXPECT_EQ(book->proxy()->rowCount(), 60);
}

TEST_F(BookWindowTest, FoldersRemovedInTheWindowLeaveTheSettingsFile) {
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((dir_.path() / "xdg").string()));
    const fs::path a = dir_.path() / "a", b = dir_.path() / "b", ini = dir_.path() / "velodat.ini";
    fs::create_directories(a);
    fs::create_directories(b);
    std::ofstream(ini) << "[Tourenbuch]\nFolder1=" << a.string() << "\nFolder2=" << b.string() << "\n";
    shell::TMainForm::Places places;
    places.iniPath = QString::fromStdString(ini.string());
    places.dataDir = QString::fromStdString(lib_.string());
    shell::TMainForm main(places, false);
    main.findChild<QAction*>("FileBookItem")->trigger();
    auto* book = main.findChild<TBookWindow*>("BookWindow");
    ASSERT_TRUE(book);
    ASSERT_EQ(book->folderList()->count(), 3);
    book->removeFolder(1);
    ASSERT_TRUE(waitSynced(*book));
    platform::IniFile saved;
    ASSERT_TRUE(saved.load(ini.string()));
    EXPECT_EQ(saved.get("Tourenbuch", "Folder1", ""), b.string());
    EXPECT_EQ(saved.get("Tourenbuch", "Folder2", ""), "");
    EXPECT_EQ(book->folders(), (QStringList{QString::fromStdString(lib_.string()),
                                            QString::fromStdString(b.string())}));
}

} // namespace
} // namespace vd::book
