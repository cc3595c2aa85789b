// Every window and dialog of the main program, in English and in French, shows no German text
// left over: the translation is loaded as the program loads it, each window is built with a tour,
// a device memory and a VX archive in it, and every text a user can see is checked. The tour
// book, the firmware update's log after a failed run and every line the update can write are
// checked the same way.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <filesystem>
#include <fstream>
#include <memory>

#include "book/ui/book_window.h"
#include "device/tav4pro/update_texts.h"
#include "device/ui/fw_update_form.h"
#include "device/ui/update_log_text.h"
#include "platform/app_paths.h"
#include "platform/serial/port_table.h"
#include "shell/ui/device_dlg.h"
#include "shell/ui/help_window.h"
#include "shell/ui/info_form.h"
#include "shell/ui/main_form.h"
#include "shell/ui/options_dlg.h"
#include "views/child_tour.h"
#include "views/dialogs/edit_tour_form.h"
#include "views/dialogs/form_set_mark.h"
#include "device/ui/interface_dlg.h"
#include "tav4pro/firmware_file.h"

namespace vd {
namespace {

// Qt allows one application object at a time and needs it before any widget is built, so the first
// call creates it and later calls share it. argc and argv are static because QApplication keeps
// referring to them for as long as it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "translation_walk_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// German that must not remain: umlauts and sharp s, and words of the windows that are German
// only. Proper names (Velodat, TAV5, VX8.x) and the language list pass.
bool looksGerman(const QString& text) {
    // Both patterns are built once, since every text of every window passes through here. French
    // accents such as é, è or ç are not in this class, so French texts pass.
    static const QRegularExpression umlaut(QString::fromUtf8("[äöüÄÖÜß]"));
    // The match respects case and needs a word boundary at both ends: "Temperatur" is found, the
    // English "Temperature" is not. Before adding a word, check that neither translation spells a
    // word of its own the same way.
    static const QRegularExpression words(
        "\\b(und|oder|nicht|der|die|das|mit|von|nach|bis|bei|ein/aus|Datei|Ansicht|Fenster|"
        "Hilfe|Drucken|Speichern|Schlie|Abbrechen|Einstellungen|Schnittstelle|Strecke|Zeit|"
        "Uhrzeit|Datum|Fahrzeit|Puls|Herzfrequenz|Trittfrequenz|Geschwindigkeit|Temperatur|"
        "Leistung|Steigung|Gef|Mittel|Marke|Marken|Daten|Bitte|Fehler|Achtung|Vergleich|"
        "Haupttour|Untertour|Erholung|Erholungspuls|Gewicht|Verein|Vorname|Geburtstag|Tabelle|"
        "Grafik|Auswertung|Rohdaten|Gesamt|Modus|Bemerkung|Kilometerstand|Anteil|innerhalb|"
        "oberhalb|unterhalb|Obergrenze|Untergrenze|Steigen|Sinken|Start bis|Ende|Suchen|Inhalt|"
        "Zur|Vor|Verbinden|Optionen|Allgemein|Einheit|Einheiten|Bestätigen|Automatisch|"
        "Sportler|Anhängen|Nummer|Titel|Notiz|Startort|Zielort|Kalorien:|Material)\\b");
    QString t = text;
    // An ampersand marks the shortcut letter and can stand inside a word, where it would hide it:
    // "Da&tei" has to become "Datei" before the search.
    t.remove('&');
    t.remove("Sprache / Language / Langue");
    t.remove("Deutsch");
    // The demo ride's mark names are the rider's data.
    t.remove(QString::fromUtf8("Fuß Kapellenberg"));
    return t.contains(umlaut) || t.contains(words);
}

// Appends to out each German-looking text that root and the widgets below it carry, with the
// widget it came from in front. Nothing is cleared, so a test can walk several windows into one
// list. Table cells and the contents of text boxes are not read; tests that need them read them on
// their own.
void collect(QWidget* root, QStringList& out) {
    const auto add = [&out](const QString& where, const QString& text) {
        if (looksGerman(text))
            out << where + ": " + text;
    };
    // findChildren goes down through all levels but leaves out root itself, whose title and
    // actions count too.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Many widgets have no object name; the class name then at least tells what kind of widget
        // to look for.
        const QString where = w->objectName().isEmpty() ? w->metaObject()->className()
                                                        : w->objectName();
        add(where + " title", w->windowTitle());
        add(where + " tip", w->toolTip());
        add(where + " status", w->statusTip());
        // Each cast gives null for a widget of another kind. Casting to a base class such as
        // QAbstractButton takes in push buttons, check boxes and tool buttons alike.
        if (auto* l = qobject_cast<QLabel*>(w))
            add(where, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(where, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(where, g->title());
        // Only the placeholder is the program's own text; what stands in the field may be the
        // user's data.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(where + " placeholder", e->placeholderText());
        // Every entry is read, not just the current one, since the user sees them all when the
        // list opens.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(where, c->itemText(i));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(where + " tab", t->tabText(i));
        if (auto* m = qobject_cast<QMenu*>(w))
            add(where, m->title());
        // A view may have no model yet, hence the second condition. Column headings belong to the
        // model and not to a child widget, so the walk would miss them otherwise.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                add(where + " column", v->model()->headerData(c, Qt::Horizontal).toString());
        // Menu entries and tool bar buttons are actions, not child widgets, and are reached
        // through the widget that holds them.
        for (QAction* a : w->actions()) {
            add(where + " item", a->text());
            add(where + " item tip", a->statusTip());
        }
    }
}

// Runs each test under one language. The parameter is the ending of the translation file's name;
// SetUp installs that file before the test builds a window, and TearDown takes it out again.
class TranslationWalk : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The application has to exist before a translator can be installed in it.
        app();
        ASSERT_TRUE(dir_.isValid());
        translator_ = std::make_unique<QTranslator>();
        // For "en" this loads velodat_en from the translations folder of the build. A missing file
        // ends the test here, instead of showing up later as German text in every window.
        ASSERT_TRUE(translator_->load(QString("velodat_") + GetParam(),
                                      VELODAT_BIN_DIR "/translations"));
        // A text is looked up at the moment it is asked for, so the translator has to be in place
        // before any window is constructed.
        QCoreApplication::installTranslator(translator_.get());
    }
    // The application outlives the test, so the language must not stay behind: the next parameter
    // brings its own, and the German test at the end of the file needs none.
    void TearDown() override { QCoreApplication::removeTranslator(translator_.get()); }

    // A fresh folder for each test, deleted with its contents when the fixture goes.
    QTemporaryDir dir_;
    std::unique_ptr<QTranslator> translator_;
};

TEST_P(TranslationWalk, NoGermanLeftInAnyWindow) {
    // Declared before the form, and so destroyed after it: the message sink below holds a
    // reference to this list.
    QStringList german;
    QDir(dir_.path()).mkpath("prog");
    shell::TMainForm form({dir_.filePath("Velodat.INI"), dir_.path(), VELODAT_BIN_DIR}, false);
    // Messages come here instead of opening a box that would wait for a click. Their texts are
    // checked like any other, and each one is answered with Cancel.
    form.setMessageSink([&german](QMessageBox::Icon, const QString& caption, const QString& text,
                                  QMessageBox::StandardButtons) {
        if (looksGerman(caption + " " + text))
            german << "message: " + caption + " / " + text;
        return QMessageBox::Cancel;
    });
    form.show();
    form.OpenByContent(VELODAT_TEST_DATA "/../../data/demo.tur", {}, -1);
    form.OpenByContent(VELODAT_TEST_DATA "/device/corpus_raw/tav5.dat", {}, -1);
    form.OpenByContent(VELODAT_TEST_DATA "/vx/sample.daz", {}, -1);
    // A file that did not open would leave its window out of the walk and the test would pass
    // without having looked at it.
    ASSERT_EQ(form.mdiArea()->subWindowList().size(), 3);
    // The test body runs no event loop, so the idle update is called by hand before the texts are
    // read.
    form.idleUpdate();
    collect(&form, german);
    // Submenus are found as well, as the search is recursive. A menu may be walked twice, once
    // with the form and once here; that only repeats a line in the failure message.
    for (QMenu* menu : form.menuBar()->findChildren<QMenu*>())
        collect(menu, german);

    auto* tour = form.findChild<views::TChildTour*>();
    ASSERT_NE(tour, nullptr);
    auto* pages = tour->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    // Each page is made current before it is read, so texts that a page sets only when it comes to
    // the front are checked too.
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        collect(pages->widget(i), german);
    }

    // The dialogs from here on are built but not shown. Their texts can be read all the same, and
    // nothing waits for input.
    tour::TUnits units;
    shell::Settings settings;
    shell::TOptionsDlg options(settings, units, true);
    collect(&options, german);
    shell::TDeviceDlg device(2);
    collect(&device, german);
    shell::TInfoForm info(dir_.path(), dir_.path());
    collect(&info, german);
    shell::THelpWindow help(dir_.path());
    collect(&help, german);
    // An empty port table is enough for the texts, so the test needs no serial port on the
    // machine.
    device::TInterfaceDlg ports(nullptr, platform::PortTable(), {});
    collect(&ports, german);
    views::TFormSetMark mark(nullptr, units);
    collect(&mark, german);

    // One check after all windows, so a single run lists every text that is left over.
    EXPECT_TRUE(german.isEmpty()) << german.join("\n").toStdString();
}

// The book over a folder with a tour, a damaged file and a folder that is gone: the list of
// what cannot be read names each in the session's language; so do the diary's bikes with a part
// due for service and the bests.
TEST_P(TranslationWalk, TourBookWindow) {
    namespace fs = std::filesystem;
    const fs::path rides = fs::path(dir_.path().toStdString()) / "rides";
    fs::create_directories(rides);
    fs::copy_file(VELODAT_TEST_DATA "/../../data/demo.tur", rides / "demo.tur");
    // The demo ride cut short after its header.
    fs::copy_file(VELODAT_TEST_DATA "/../../data/demo.tur", rides / "damaged.tur");
    fs::resize_file(rides / "damaged.tur", 64);
    // The folder "gone" is named here but not created.
    const QStringList folders{QString::fromStdString(rides.string()), dir_.filePath("gone")};
    const QString bikes = dir_.filePath("bikes.json");
    // The part has been fitted since 1990 and is due after 1 km, so an ordinary ride on this bike
    // makes it due. The names R and K are single letters, which the German check cannot trip over.
    // The stream is a temporary, so the file is complete when the statement ends.
    std::ofstream(bikes.toStdString()) << R"({"bikes":[{"name":"R","sports":["Bike","Bike1","Bike2",
        "Joggen","Ski","Ski-Bike","RDS"],"components":[{"name":"K","fitted":"1990-01-01","service_km":1}]}]})";
    book::TBookWindow book(folders, dir_.filePath("book.sqlite"), book::ReadOptions{});
    book.setBikesPath(bikes);
    QSignalSpy synced(&book, &book::TBookWindow::synced);
    book.refresh();
    // wait runs the event loop until synced arrives, for 20 seconds at most. The lists are filled
    // by the refresh, so nothing may be read from the window before this.
    ASSERT_TRUE(synced.wait(20000));
    // Two entries: damaged.tur and the missing folder. The intact demo.tur is not listed.
    ASSERT_EQ(book.unreadableList()->count(), 2);
    book.table()->selectRow(0);

    QStringList german;
    collect(&book, german);
    // Proves that the part really came due. Without a reminder there would be no text to check and
    // the test would pass for nothing.
    ASSERT_FALSE(book.reminderText().isEmpty());
    // collect reads only the column headings of a tree or table, so the cells of both are checked
    // here by hand.
    const QTreeWidget* tree = book.findChild<QTreeWidget*>("BookBikes");
    // One bike with one part, as in the JSON above. Both counts must hold before the loop below
    // takes item 0 and its child 0.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    for (const QTreeWidgetItem* item : {tree->topLevelItem(0), tree->topLevelItem(0)->child(0)})
        for (int c = 0; c < tree->columnCount(); ++c)
            if (looksGerman(item->text(c)))
                german << "bikes: " + item->text(c);
    const QTableWidget* bests = book.findChild<QTableWidget*>("BookBests");
    // Without a row the loops below would check nothing.
    ASSERT_GT(bests->rowCount(), 0);
    for (int r = 0; r < bests->rowCount(); ++r)
        for (int c = 0; c < bests->columnCount(); ++c)
            if (looksGerman(bests->item(r, c)->text()))
                german << "bests: " + bests->item(r, c)->text();
    for (int i = 0; i < book.unreadableList()->count(); ++i)
        if (const QString line = book.unreadableList()->item(i)->text(); looksGerman(line))
            german << "unreadable: " + line;
    EXPECT_TRUE(german.isEmpty()) << german.join("\n").toStdString();
}

// A damaged file, then a good one run against a port that does not exist: every line of both
// logs, the failed run's advice included.
TEST_P(TranslationWalk, FirmwareUpdateWindowWithAFailedRun) {
    const QString ini = dir_.filePath("Velodat.INI");
    {
        // Port COM1 is mapped to a path in the temporary folder where no file exists, so opening
        // it fails on every machine. The braces and the temporary streams see to it that all files
        // are closed before a form reads them.
        std::ofstream(ini.toStdString()) << "[OPTIONS]\nCOM=1\n[PORTS]\nCOM1="
                                         << dir_.filePath("no-such-tty").toStdString() << "\n";
        // The first block is well formed. The second holds 0x12, written with a prefix that the
        // bytes of the first block do not have, which makes this the file that fails to load.
        std::ofstream(dir_.filePath("bad.txt").toStdString()) << "@8000\r\n01 02\r\n@FC00\r\n0x12\r\n";
        std::ofstream(dir_.filePath("fw.txt").toStdString(), std::ios::binary)
            << test::firmwareText(test::pattern(70, 1), test::pattern(8, 2), test::pattern(32, 3));
    }
    // Leads the forms to the settings file above. The variable is set before they are built and
    // stays until the run is over, so it does not matter when they read it.
    qputenv(platform::kIniEnvVar, QFile::encodeName(ini));
    device::TFormFwUpdate damaged;
    EXPECT_EQ(damaged.load(dir_.filePath("bad.txt")), 1);
    device::TFormFwUpdate failed;
    ASSERT_EQ(failed.load(dir_.filePath("fw.txt")), 0);
    failed.startButton()->click();
    QElapsedTimer t;
    t.start();
    // The run reports through the event loop, so events are handled in slices of up to 20 ms.
    // After 10 seconds the loop gives up, and the check below fails instead of the test hanging.
    while (failed.running() && !t.hasExpired(10000))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    qunsetenv(platform::kIniEnvVar);
    ASSERT_FALSE(failed.running());

    QStringList german;
    for (device::TFormFwUpdate* form : {&damaged, &failed}) {
        collect(form, german);
        // The log is the content of a text box, which collect does not read.
        for (const QString& line : form->logBox()->toPlainText().split('\n'))
            if (looksGerman(line))
                german << "log: " + line;
    }
    // Shows that the run got as far as the port from the settings file, so the lines checked are
    // those of a failed opening and not of some earlier stop.
    EXPECT_TRUE(failed.logBox()->toPlainText().contains("COM1:"));
    EXPECT_TRUE(german.isEmpty()) << german.join("\n").toStdString();
}

// Every line the update's core can write, for each load error, step and end of a run: the
// fixed part translated, the values (file, line, counts, step) kept.
TEST_P(TranslationWalk, FirmwareUpdateLogLinesKeepTheirValues) {
    namespace tp = device::tav4pro;
    // A line as the core writes it, and the pieces that must still be found in its translation.
    struct Line {
        std::string german;
        QStringList values;
    };
    // The %2 in the name is a trap: if the path were filled into a text with arg and another value
    // after it, the second step would replace the %2 inside the path. The small d in "daten" keeps
    // the path clear of the German word list, which has "Daten".
    const std::string path = "/daten/fw %2.txt";
    std::vector<Line> lines{{tp::fileLine(path), {"/daten/fw %2.txt"}},
                            {tp::cannotOpenLine(path), {"/daten/fw %2.txt"}},
                            {tp::runStartedLine(2), {"(2)"}},
                            {tp::portOpenedLine("/dev/ttyUSB0", 38400), {"/dev/ttyUSB0", "38400"}},
                            {tp::portOpenFailedLine("COM3:"), {"COM3:"}},
                            {tp::progressLine(12, 345), {"000012", "000345"}},
                            {tp::runEndLine(true, 17), {"17"}},
                            {tp::runEndLine(false, 4), {"4"}}};
    // Each load ends with its own line: the one value it must keep.
    const struct {
        tp::LoadError error;
        tp::Segment segment;
        const char* kept;
    } loads[] = {{tp::LoadError::None, tp::Segment::CodeH, "TAV4Pro/TAV4000"},
                 {tp::LoadError::MissingAddress, tp::Segment::CodeN, "@FC00"},
                 {tp::LoadError::Format, tp::Segment::Code1, "'0x12'"},
                 {tp::LoadError::Overflow, tp::Segment::CodeN, "CODEn"},
                 {tp::LoadError::Empty, tp::Segment::CodeH, "CODEh"}};
    for (const auto& load : loads) {
        tp::LoadResult r;
        r.error = load.error;
        r.segment = load.segment;
        // A failed load has the segments before the failing one, so the segment's enum value
        // serves as their number; a good load has them all.
        r.segmentsLoaded = load.error == tp::LoadError::None ? tp::kSegmentCount : int(load.segment);
        r.line = "0x12";
        // Each segment gets its own size, 40, 41 and so on, so the segments can be told apart by
        // length.
        for (int i = 0; i < r.segmentsLoaded; ++i)
            r.image.segments[std::size_t(i)].resize(std::size_t(40 + i));
        const std::vector<std::string> loaded = tp::loadLines(path, r);
        for (const std::string& line : loaded)
            lines.push_back({line, {}});
        // The line with the value is the last one after an error and the third from the end after
        // a good load: of seven lines, index 6 or index 4. It goes in a second time, now with its
        // value. The index is unsigned, so a good load must give at least three lines.
        lines.push_back({loaded[loaded.size() - (load.error == tp::LoadError::None ? 3 : 1)],
                         {load.kept}});
    }
    // Counts through the enum by number, which covers every step only while the values have no
    // gaps and StartProgram is the last. A step added after it needs a new bound here and in the
    // English test below.
    for (int step = 0; step <= int(tp::UpdateStep::StartProgram); ++step)
        for (const bool inBootloader : {false, true})
            for (const bool stopped : {false, true})
                for (const std::string& line :
                     tp::failureLines({false, tp::UpdateStep(step), inBootloader}, stopped))
                    lines.push_back({line, {}});

    for (const Line& l : lines) {
        const QString shown = device::updateLogText(l.german);
        EXPECT_FALSE(looksGerman(shown)) << l.german << " -> " << shown.toStdString();
        // A translation must differ from its source, which also catches German that the word list
        // does not know. Empty lines and rules made of dashes are the same in any language and are
        // left out.
        if (l.german.find_first_not_of('-') != std::string::npos) {
            EXPECT_NE(shown.toStdString(), l.german);
        }
        for (const QString& v : l.values)
            EXPECT_TRUE(shown.contains(v)) << l.german << " -> " << shown.toStdString();
    }
}

// The update's table of texts gives the command line the same English the window shows: each
// line the core writes in English is the window's translation of its German line.
TEST_P(TranslationWalk, FirmwareUpdateEnglishIsTheWindowsEnglish) {
    if (std::string(GetParam()) != "en")
        GTEST_SKIP() << "the command line speaks English only";
    namespace tp = device::tav4pro;
    using L = tp::Language;
    // Builds the same lines in the same order for either language, so that entry i of one list is
    // the counterpart of entry i of the other.
    const auto lines = [](L lang) {
        const std::string path = "/daten/fw %2.txt";
        std::vector<std::string> all{tp::fileLine(path, lang), tp::cannotOpenLine(path, lang),
                                     tp::runStartedLine(2, lang),
                                     tp::portOpenedLine("/dev/ttyUSB0", 38400, lang),
                                     tp::portOpenFailedLine("COM3:", lang),
                                     tp::progressLine(12, 345, lang), tp::runEndLine(true, 17, lang),
                                     tp::runEndLine(false, 4, lang)};
        for (const tp::LoadError error : {tp::LoadError::None, tp::LoadError::MissingAddress,
                                          tp::LoadError::Format, tp::LoadError::Overflow,
                                          tp::LoadError::Empty}) {
            tp::LoadResult r;
            r.error = error;
            r.segment = tp::Segment::Code1;
            r.segmentsLoaded = error == tp::LoadError::None ? tp::kSegmentCount : 1;
            r.line = "0x12";
            for (int i = 0; i < r.segmentsLoaded; ++i)
                r.image.segments[std::size_t(i)].resize(std::size_t(40 + i));
            for (const std::string& line : tp::loadLines(path, r, lang))
                all.push_back(line);
        }
        for (int step = 0; step <= int(tp::UpdateStep::StartProgram); ++step)
            for (const bool inBootloader : {false, true})
                for (const bool stopped : {false, true})
                    for (const std::string& line :
                         tp::failureLines({false, tp::UpdateStep(step), inBootloader}, stopped, lang))
                        all.push_back(line);
        for (int line = 0; line <= int(tp::RunLine::Code1NotRunning); ++line)
            all.push_back(tp::runLine(tp::RunLine(line), lang));
        return all;
    };
    const std::vector<std::string> german = lines(L::German), english = lines(L::English);
    // The loop indexes both lists with one counter, so a language that yields fewer lines has to
    // stop the test here.
    ASSERT_EQ(german.size(), english.size());
    for (std::size_t i = 0; i < german.size(); ++i)
        EXPECT_EQ(device::updateLogText(german[i]).toStdString(), english[i]) << german[i];
}

// Each TEST_P above runs once per entry. German is the language of the source texts and has no
// entry; a new language needs its velodat_ file and an entry here.
INSTANTIATE_TEST_SUITE_P(Languages, TranslationWalk, testing::Values("en", "fr"));

// Without a translation the log reads exactly as the core wrote it, values and all.
TEST(UpdateLogText, GermanInterfaceShowsTheCoresLines) {
    // This test does not use the fixture, so no translator is installed, and it must create the
    // application itself in case it runs alone.
    app();
    namespace tp = device::tav4pro;
    for (const std::string& line :
         {tp::fileLine("/daten/fw %2.txt"), tp::progressLine(5, 10),
          tp::failureLines({false, tp::UpdateStep::WriteProgram, true}, true).front(),
          std::string("Fehler: Der Bootloader meldet sich nicht!"), std::string("------------")})
        EXPECT_EQ(device::updateLogText(line).toStdString(), line);
}

} // namespace
} // namespace vd
