// At a German or French desk the windows, printouts and exports show the same numbers as under
// the C locale. Qt sets the C library's locale from the environment when it starts, so anything
// that formats a number through it would turn "52.13" into "52,13" or worse. Each check builds
// the same thing twice in one process, once under C and once under the desk's locale, and
// compares what a user sees: every text of every page, the pixels of the drawn pages, the printed
// text of the real program's printouts and the exported files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

#include <clocale>

#include "common/time_zone.h"
#include "device/ui/tav_data_win.h"
#include "shell/ui/main_form.h"
#include "support/desk_locale.h"
#include "tour/files/export.h"
#include "tour/files/tour_file.h"
#include "views/child_tour.h"

namespace vd {
namespace {

const char* const kDemoTour = VELODAT_TEST_DATA "/../../data/demo.tur";
const char* const kMemory = VELODAT_TEST_DATA "/device/corpus_raw/tav5.dat";

QApplication& app() {
    static int argc = 1;
    static char name[] = "desk_numbers_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// What a user reads in a window: texts of its controls and every cell of its tables.
void collectTexts(QWidget* root, const QString& where, QStringList& out) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root))
            continue;
        const QString name = where + "/" + (w->objectName().isEmpty()
                                                ? QString(w->metaObject()->className())
                                                : w->objectName());
        if (auto* l = qobject_cast<QLabel*>(w))
            out << name + ": " + l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            out << name + ": " + e->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << name + ": " + b->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            out << name + ": " + c->currentText();
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    out << QString("%1[%2,%3]: %4").arg(name).arg(r).arg(c).arg(
                               m->data(m->index(r, c)).toString());
        }
    }
}

struct Snapshot {
    QStringList texts;
    std::vector<QImage> pages; // the tour window's pages as drawn
};

// With VELODAT_DESK_SHOTS naming a folder, the pages and the memory window are also saved there
// as PNG files named by the process locale, to be looked at.
void keepPictures(const Snapshot& s, QWidget* memory) {
    const QString folder = qEnvironmentVariable("VELODAT_DESK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString locale = QString::fromLatin1(std::setlocale(LC_NUMERIC, nullptr));
    for (std::size_t i = 0; i < s.pages.size(); ++i)
        s.pages[i].save(QString("%1/%2-page%3.png").arg(folder, locale).arg(i));
    if (memory)
        memory->grab().save(QString("%1/%2-memory.png").arg(folder, locale));
}

// The tour window of the demo ride and the device memory window of a TAV5 image, every page
// shown once.
Snapshot snapshotOfWindows(const QString& dir) {
    Snapshot s;
    QDir(dir).mkpath("prog");
    shell::TMainForm form({dir + "/Velodat.INI", dir, VELODAT_BIN_DIR}, false);
    form.setMessageSink([&s](QMessageBox::Icon, const QString& caption, const QString& text,
                             QMessageBox::StandardButtons) {
        s.texts << "message: " + caption + " / " + text;
        return QMessageBox::Cancel;
    });
    form.resize(1200, 900);
    form.show();
    form.OpenByContent(kDemoTour, {}, -1);
    form.OpenByContent(kMemory, {}, -1);
    form.idleUpdate();
    for (QMdiSubWindow* sub : form.mdiArea()->subWindowList())
        sub->showMaximized();

    auto* tour = form.findChild<views::TChildTour*>();
    EXPECT_NE(tour, nullptr);
    if (tour) {
        auto* pages = tour->findChild<QTabWidget*>();
        EXPECT_NE(pages, nullptr);
        for (int i = 0; pages && i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            collectTexts(pages->widget(i), "tour/" + pages->tabText(i), s.texts);
            s.pages.push_back(pages->widget(i)->grab().toImage());
        }
    }
    auto* memory = form.findChild<device::TTAVDataWin*>();
    EXPECT_NE(memory, nullptr);
    if (memory)
        collectTexts(memory, "memory", s.texts);
    keepPictures(s, memory);
    return s;
}

// Reports the first lines that differ, so a failure names the control and both numbers.
void expectSameTexts(const QStringList& inC, const QStringList& atDesk, const std::string& desk) {
    ASSERT_EQ(inC.size(), atDesk.size()) << desk;
    int shown = 0;
    for (int i = 0; i < inC.size() && shown < 10; ++i) {
        if (inC[i] != atDesk[i]) {
            ADD_FAILURE() << desk << ": " << atDesk[i].toStdString() << "\n   under C: "
                          << inC[i].toStdString();
            ++shown;
        }
    }
}

TEST(DeskNumbers, TourAndMemoryWindowsShowTheSameNumbersAsUnderC) {
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Snapshot inC = snapshotOfWindows(dir.filePath("c"));
    ASSERT_GT(inC.texts.size(), 100);
    ASSERT_TRUE(inC.texts.contains("tour/Info/lbInfoDist: 52.14")) << "the demo ride's distance";
    for (const std::string& name : test::deskLocales()) {
        test::DeskLocale desk(name);
        VD_ASSERT_DESK_LOCALE(desk, name);
        const Snapshot atDesk = snapshotOfWindows(dir.filePath(QString::fromStdString(name)));
        expectSameTexts(inC.texts, atDesk.texts, name);
        ASSERT_EQ(inC.pages.size(), atDesk.pages.size());
        for (std::size_t i = 0; i < inC.pages.size(); ++i)
            EXPECT_TRUE(inC.pages[i] == atDesk.pages[i]) << name << ": page " << i
                                                         << " is drawn differently";
    }
}

TEST(DeskNumbers, ExportsWriteTheSameFilesAsUnderC) {
    tour::TUnits units;
    tour::TTourData t;
    ASSERT_EQ(tour::loadTourFile(kDemoTour, t, tour::LoadContext(units)), Status::Ok);
    const TimeZone zone = TimeZone::utc();
    const std::string csv = tour::TourCsv(t), tcx = tour::TourTcx(t, zone),
                      fit = tour::TourFit(t, zone);
    ASSERT_NE(tcx.find("<AltitudeMeters>"), std::string::npos);
    for (const std::string& name : test::deskLocales()) {
        test::DeskLocale desk(name);
        VD_ASSERT_DESK_LOCALE(desk, name);
        EXPECT_EQ(tour::TourCsv(t), csv) << name;
        EXPECT_EQ(tour::TourTcx(t, zone), tcx) << name;
        EXPECT_EQ(tour::TourFit(t, zone), fit) << name;
    }
}

// The real program prints each kind of printout to PDF under the desk's language, once with the
// desk's number format and once with LC_NUMERIC=C; the printed texts are the same.
TEST(DeskNumbers, PrintoutsOfTheProgramReadTheSameAsUnderC) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto printed = [&dir](const QString& kind, const std::string& lang, bool cNumbers) {
        const QString pdf = dir.filePath(kind + QString::fromStdString(lang) + ".pdf");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("LC_ALL");
        env.insert("LANG", QString::fromStdString(lang));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        if (cNumbers)
            env.insert("LC_NUMERIC", "C");
        else
            env.remove("LC_NUMERIC");
        p.setProcessEnvironment(env);
        p.start(VELODAT_BIN_DIR "/velodat",
                {"--print-pdf", pdf, "--print-kind", kind, "--print-channels", "alti,puls,speed",
                 kDemoTour});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << kind.toStdString() << " " << lang << ": "
                                   << p.readAllStandardError().toStdString();
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    };
    for (const std::string& name : test::deskLocales()) {
        {
            test::DeskLocale desk(name); // only to learn that the locale is there
            VD_ASSERT_DESK_LOCALE(desk, name);
        }
        for (const QString kind : {"info", "table", "graphic"}) {
            const QStringList inC = printed(kind, name, true);
            ASSERT_GT(inC.size(), 3) << kind.toStdString();
            expectSameTexts(inC, printed(kind, name, false), name + " " + kind.toStdString());
        }
    }
}

} // namespace
} // namespace vd
