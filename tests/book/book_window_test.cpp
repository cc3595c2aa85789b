// The "Tourenbuch" window over a small generated library: rows at once from the index, filters
// and the selection's sum, the chart per period with today's period marked, a file written
// while the window is open, double click, and the main window's menu item and tool button. The
// date filter typed and cleared, the folder list, the chart over the whole library, damaged
// rows, files that are not tours, and an index that cannot be kept. The diary's load and zone
// charts, the bikes with a component due and kept through a failed write and a damaged list,
// and the bests opening their rides.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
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
#include <cmath>
#include <fstream>
#include <iterator>

#include "book/ui/book_window.h"
#include "book/ui/diary_charts.h"
#include "book/ui/diary_views.h"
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
        // The user's own bike list stays out of the tests.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir_.path() / "data").string()));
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

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Closes the next message box once it shows and keeps its text.
void answerBox(QString* text) {
    QTimer::singleShot(50, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->accept();
        } else {
            answerBox(text);
        }
    });
}

TEST_F(BookWindowTest, DiaryChartsBikesAndBests) {
    const fs::path bikes = dir_.path() / "data" / "velodat" / "bikes.json";
    fs::create_directories(bikes.parent_path());
    std::ofstream(bikes) << R"({"bikes":[{"name":"Renner","sports":["Bike1"],
        "components":[{"name":"Kette","fitted":"2020-01-01","service_km":100}]}]})";
    auto w = window();
    ASSERT_TRUE(waitSynced(*w));
    const std::vector<BookRide>& rides = w->model()->rides();

    // The load chart holds every day from the first ride to the last and all of their load;
    // the zone bars all of their zone times.
    const std::vector<LoadDay>& days = w->loadChart()->days();
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.front().day, std::floor(rides.front().summary.start));
    double trimp = 0, dayTrimp = 0;
    long long zoneS = 0, weekS = 0;
    for (const BookRide& r : rides) {
        trimp += r.summary.diary.trimp;
        zoneS += r.summary.diary.zoneBelowS + r.summary.diary.zoneInS + r.summary.diary.zoneAboveS;
    }
    for (const LoadDay& d : days)
        dayTrimp += d.trimp;
    for (const ZoneWeek& z : w->zoneChart()->weeks())
        weekS += z.belowS + z.inS + z.aboveS;
    EXPECT_GT(trimp, 0);
    EXPECT_NEAR(dayTrimp, trimp, 1e-6);
    EXPECT_EQ(weekS, zoneS);
    // They follow the filter.
    w->textFilter()->setText("titisee");
    EXPECT_LT(w->loadChart()->days().size(), days.size() + 1);
    double filtered = 0;
    for (const LoadDay& d : w->loadChart()->days())
        filtered += d.trimp;
    EXPECT_LT(filtered, trimp);
    w->textFilter()->clear();

    // The chain has run more than its 100 km since 2020: named above the list and in the tab.
    EXPECT_TRUE(w->reminderText().startsWith(QString::fromUtf8("Wartung fällig: Renner – Kette (")))
        << w->reminderText().toStdString();
    // Today moves on: the bikes' figures are shown again.
    w->setToday(QDate(2021, 1, 1));
    QTreeWidget* tree = w->bikesView()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* chain = tree->topLevelItem(0)->child(0);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->text(10), QString::fromUtf8("Wartung fällig"));

    // A failed write keeps the list as it was and says so.
    const std::string before = slurp(bikes);
    tree->setCurrentItem(chain);
    auto* fitted = w->findChild<QPushButton*>("BookBikesFitted");
    ASSERT_TRUE(fitted->isEnabled());
    QString box;
    {
        vd::test::FileSizeLimit limit(16);
        answerBox(&box);
        fitted->click();
    }
    EXPECT_TRUE(box.contains(QString::fromStdString(bikes.string()))) << box.toStdString();
    EXPECT_TRUE(box.contains("bisherige Liste bleibt erhalten")) << box.toStdString();
    EXPECT_EQ(slurp(bikes), before);
    EXPECT_FALSE(w->reminderText().isEmpty());

    // Fitted anew today: written, nothing run since, no reminder.
    tree->setCurrentItem(w->bikesView()->tree()->topLevelItem(0)->child(0));
    fitted->click();
    EXPECT_NE(slurp(bikes).find("\"fitted\": \"2021-01-01\""), std::string::npos) << slurp(bikes);
    EXPECT_TRUE(w->reminderText().isEmpty()) << w->reminderText().toStdString();

    // A ride of a device without bike modes, assigned by the user: the bike counts it, the
    // list keeps it under the ride's key; given back, the bike's figures are as before.
    const QString renner = tree->topLevelItem(0)->text(1);
    int tav4Row = -1;
    for (int r = 0; r < w->proxy()->rowCount() && tav4Row < 0; ++r)
        if (w->model()->ride(w->proxy()->mapToSource(w->proxy()->index(r, 0)).row()).summary.device == 1)
            tav4Row = r;
    ASSERT_GE(tav4Row, 0);
    const BookRide& tav4 = w->model()->ride(w->proxy()->mapToSource(w->proxy()->index(tav4Row, 0)).row());
    w->table()->selectRow(tav4Row);
    ASSERT_TRUE(w->assignSelectedRides("Renner"));
    EXPECT_EQ(tree->topLevelItem(0)->text(1).toInt(), renner.toInt() + 1);
    EXPECT_NE(slurp(bikes).find("\"" + rideKey(tav4.summary) + "\": \"Renner\""), std::string::npos)
        << slurp(bikes);
    ASSERT_TRUE(w->assignSelectedRides({}));
    EXPECT_EQ(tree->topLevelItem(0)->text(1), renner);
    EXPECT_EQ(slurp(bikes).find(rideKey(tav4.summary)), std::string::npos);

    // A list that is not one is named and cannot be changed here.
    const std::string damaged = "{\"bikes\": [";
    std::ofstream(bikes, std::ios::trunc) << damaged;
    w->setBikesPath(QString::fromStdString(bikes.string()));
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(w->findChild<QLabel*>("BookBikesNote")->text().contains("ist keine Räderliste"));
    EXPECT_FALSE(fitted->isEnabled());
    EXPECT_FALSE(w->assignSelectedRides("Renner"));
    EXPECT_EQ(slurp(bikes), damaged);

    // The device's own counter from the memory image of the newest ride found in one.
    auto* counters = w->findChild<QLabel*>("BookDeviceCounters");
    EXPECT_FALSE(counters->isHidden());
    EXPECT_TRUE(counters->text().startsWith(QString::fromUtf8("Zähler des Geräts (") +
                                            QString::fromStdString((lib_ / "geraet").string())))
        << counters->text().toStdString();
    EXPECT_TRUE(counters->text().contains("Gesamt: ")) << counters->text().toStdString();

    // The longest ride of all time opens as a row of the list does.
    QSignalSpy opened(w.get(), &TBookWindow::openRide);
    const std::vector<Best>& bests = w->bestsView()->bests();
    ASSERT_FALSE(bests.empty());
    EXPECT_EQ(bests[0].kind, BestKind::LongestRide);
    EXPECT_FALSE(bests[0].year);
    emit w->bestsView()->table()->cellDoubleClicked(0, 0);
    ASSERT_EQ(opened.size(), 1);
    int longest = 0;
    for (const BookRide& r : rides)
        longest = std::max(longest, r.summary.dist10m);
    bool found = false;
    for (const BookRide& r : rides)
        for (const RideFile& f : r.files)
            found = found || (r.summary.dist10m == longest && opened[0][0].toString().toStdString() == f.path);
    EXPECT_TRUE(found) << opened[0][0].toString().toStdString();
}

} // namespace
} // namespace vd::book
