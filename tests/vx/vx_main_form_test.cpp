// The main window with VX archives, over the real import library: opening by content, reusing
// the VX data window, recordings opened as tours, Save As, printing and the menu states.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "recording_builder.h"
#include "shell/ui/main_form.h"
#include "support/mdi_children.h"
#include "views/child_tour.h"
#include "vx/core/archive.h"
#include "vx/ui/vx_data_win.h"

namespace vd::vx {
namespace {

// The application is created at the first call and kept to the end of the process, because widgets
// need it and there can be only one. argc and argv are static since Qt refers to them later.
QApplication& app() {
    static int argc = 1;
    static char name[] = "vx_main_form_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// Runs action on the next modal dialog that opens.
template <typename Dialog, typename Fn> void onModal(Fn action) {
    // Must be called before the code that opens the dialog, since that call blocks; the timer then
    // fires inside the dialog's own event loop. It fires once, and if the active modal widget is
    // of another type the action is skipped.
    QTimer::singleShot(0, [action] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            action(d);
    });
}

class VxMainForm : public testing::Test {
protected:
    void SetUp() override {
        // The application must exist before a test creates the main window.
        app();
        ASSERT_TRUE(dir_.isValid());
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // An archive of recordings of a download on 5 December 2007 with the given indices, written
    // in that order; the file name need not say what it is.
    QString archive(const QString& name, const std::vector<int>& indices) {
        QDir(dir_.path()).mkpath(name + ".src");
        std::vector<std::string> files;
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const QString entry =
                path(name + ".src/" + QString::asprintf("VX2007_ 51207_%03d.dat", indices[i]));
            QFile f(entry);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The index sets the length and mode, and the position in the list sets the start
            // altitude. Index 3 gives 20 + 10 * 3 = 50 minutes, while index 12 wraps to 20
            // minutes.
            const auto bytes = test::ride(20 + 10 * (indices[i] % 12), indices[i] % 3, int(i));
            f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
            // The file is closed when f goes out of scope at the end of this pass, so its bytes
            // are on disk before writeArchive reads the entries.
            files.push_back(entry.toStdString());
        }
        // EXPECT is used because the function returns a value. A failed write does not stop the
        // test here, so the path is returned even then.
        EXPECT_EQ(writeArchive(path(name).toStdString(), files), Status::Ok);
        return path(name);
    }

    shell::TMainForm& form(const QString& programDir = VELODAT_BIN_DIR,
                           const char* ini = "[REGION]\nDIST=1\nALTI=1\n") {
        // The settings file has to be complete before the form is built with its path. The default
        // text selects miles and feet; a test that wants kilometres passes an empty one.
        QFile f(path("Velodat.INI"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        form_ = std::make_unique<shell::TMainForm>(
            shell::TMainForm::Places{path("Velodat.INI"), dir_.path(), programDir}, false);
        // The sink takes the place of real message boxes, which would wait for a user. It notes
        // each message and returns answer_, so a test sets answer_ before the step that asks.
        form_->setMessageSink([this](QMessageBox::Icon icon, const QString& caption,
                                     const QString& text, QMessageBox::StandardButtons) {
            shown_.push_back({icon, caption, text});
            return answer_;
        });
        form_->resize(1000, 700);
        form_->show();
        return *form_;
    }

    template <typename W> QList<W*> children() const {
        return vd::test::mdiChildren<W>(*form_->mdiArea());
    }

    QStringList column(const TVX2007DataWin& w, int col) const {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->item(r, col)->text();
        return out;
    }

    // item is the object name of the action. The state is current only after idleUpdate has run.
    bool enabled(const char* item) const { return form_->findChild<QAction*>(item)->isEnabled(); }

    struct Shown {
        QMessageBox::Icon icon;
        QString caption, text;
    };
    // Declared before form_, so the folder is removed after the form has been destroyed and has
    // let go of its files.
    QTemporaryDir dir_;
    std::unique_ptr<shell::TMainForm> form_;
    std::vector<Shown> shown_;
    QMessageBox::StandardButton answer_ = QMessageBox::No;
};

TEST_F(VxMainForm, ArchiveOpensByContentOrderedByNameInTheUsersUnits) {
    shell::TMainForm& f = form();
    // The indices are out of order and the name has a neutral ending, so the test shows both the
    // sorting and the recognition by content.
    const QString file = archive("download.bin", {12, 3, 7, 10});
    f.OpenByContent(file, {}, -1);
    ASSERT_EQ(children<TVX2007DataWin>().size(), 1);
    TVX2007DataWin* w = children<TVX2007DataWin>()[0];
    EXPECT_TRUE(w->HasData());
    EXPECT_EQ(w->windowTitle(), "Rohdaten - " + file);
    EXPECT_EQ(column(*w, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(*w, 1), (QStringList{"VX2007_ 51207_003.dat", "VX2007_ 51207_007.dat",
                                          "VX2007_ 51207_010.dat", "VX2007_ 51207_012.dat"}));
    EXPECT_EQ(w->grid()->horizontalHeaderItem(5)->text(), "Strecke [mi]");
    // In name order the indices are 3, 7, 10 and 12, which give 50, 90, 120 and 20 minutes.
    EXPECT_EQ(column(*w, 4), (QStringList{"00:50:00", "01:30:00", "02:00:00", "00:20:00"}));
    // 860 ft as digits: the altitude column stays in feet (the metres rounded back).
    EXPECT_EQ(w->grid()->item(0, 6)->text(), "860");

    // The data window sits inside an MDI subwindow, and it is this parent that carries position
    // and size.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(f.mdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(sub->height(), f.mdiArea()->viewport()->height() - 61);
    // The client area is as wide as the columns and 10 pixels; none is narrower than its
    // given width.
    int columns = 0;
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        columns += w->grid()->isColumnHidden(c) ? 0 : w->grid()->columnWidth(c);
    EXPECT_EQ(sub->contentsRect().width(), columns + 10);
    EXPECT_GE(w->grid()->columnWidth(2), 70);
    EXPECT_GE(columns, 410);

    // The menu states are refreshed in the idle step, so it is called by hand before they are
    // read. Save stays off for an archive, while Save As and Print are on.
    f.idleUpdate();
    EXPECT_FALSE(enabled("FileSaveItem"));
    EXPECT_TRUE(enabled("FileSaveAsItem"));
    EXPECT_TRUE(enabled("FilePrintItem"));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(VxMainForm, SecondArchiveAsksAndOnlyYesReplacesTheFirst) {
    shell::TMainForm& f = form();
    const QString first = archive("first.daz", {1, 2});
    const QString second = archive("second.daz", {5, 6, 7});
    f.OpenByContent(first, {}, -1);
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        // Cleared in each pass so that exactly one question is counted per attempt.
        shown_.clear();
        answer_ = answer;
        f.OpenByContent(second, {}, -1);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].icon, QMessageBox::Warning);
        EXPECT_EQ(shown_[0].caption, "Achtung");
        EXPECT_EQ(shown_[0].text, "Es sind bereits Daten geladen. Diese Daten werden nach dem\n"
                                  "Vorgang gelöscht.\nMöchten Sie den Vorgang fortsetzen?");
        ASSERT_EQ(children<TVX2007DataWin>().size(), 1);
        // After No or Cancel the first archive must stay with its two rows, not just its window.
        EXPECT_EQ(children<TVX2007DataWin>()[0]->FileName(), first);
        EXPECT_EQ(children<TVX2007DataWin>()[0]->grid()->rowCount(), 2);
    }
    answer_ = QMessageBox::Yes;
    f.OpenByContent(second, {}, -1);
    // Yes reuses the one data window: there is still a single child, now with the second file and
    // its three rows.
    ASSERT_EQ(children<TVX2007DataWin>().size(), 1);
    EXPECT_EQ(children<TVX2007DataWin>()[0]->FileName(), second);
    EXPECT_EQ(children<TVX2007DataWin>()[0]->grid()->rowCount(), 3);
}

TEST_F(VxMainForm, DoubleClickOpensTheRecordingAsATour) {
    shell::TMainForm& f = form();
    const QString file = archive("tours.daz", {4, 2});
    f.OpenByContent(file, {}, -1);
    TVX2007DataWin* w = children<TVX2007DataWin>()[0];
    // Rows are sorted by name, so row 2 is index 4 although it was written first. Its length is 20
    // + 10 * 4 = 60 minutes.
    w->StringGridDblClick(2);
    ASSERT_EQ(children<views::TChildTour>().size(), 1);
    views::TChildTour* tour = children<views::TChildTour>()[0];
    EXPECT_EQ(tour->caption(), "Tour2 - " + file);
    // 60 minutes in 20-second records, with the start line.
    EXPECT_EQ(tour->data().SampleCount(0), 181);
    EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), tour);
}

TEST_F(VxMainForm, WithoutTheLibraryTheNewWindowGoesAgain) {
    // The program folder is empty, so the import library cannot be found there.
    QDir(dir_.path()).mkpath("prog");
    shell::TMainForm& f = form(path("prog"));
    f.OpenByContent(archive("a.daz", {1}), {}, -1);
    // The child window created for the archive must be removed again when the archive cannot be
    // shown, leaving just the message.
    EXPECT_TRUE(children<TVX2007DataWin>().isEmpty());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].icon, QMessageBox::Critical);
    EXPECT_EQ(shown_[0].text, "Invalid function call in ZirkoVXImport.dll");
}

TEST_F(VxMainForm, SaveAsCopiesTheArchiveAndNeverOverwrites) {
    shell::TMainForm& f = form();
    const QString file = archive("orig.daz", {1, 2});
    f.OpenByContent(file, {}, -1);
    QString title, suffix, filter;
    // The dialog asks before it takes an existing name; the user confirms.
    auto accept = [&](const QString& target, bool confirmOverwrite) {
        // target and confirmOverwrite are captured by copy, because the lambda runs after accept
        // has returned. The captured strings live in the test body and may be referenced.
        onModal<QFileDialog>([&, target, confirmOverwrite](QFileDialog* d) {
            title = d->windowTitle();
            suffix = d->defaultSuffix();
            filter = d->selectedNameFilter();
            d->selectFile(target);
            // The answer to the overwrite question is scheduled before the dialog is accepted,
            // since accepting opens that question and blocks until it is closed.
            if (confirmOverwrite)
                onModal<QMessageBox>(
                    [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
            // QFileDialog declares accept as protected, but it is public in QDialog. The call is
            // virtual, so the file dialog's own version still runs, including its overwrite
            // question.
            static_cast<QDialog*>(d)->accept();
        });
    };
    // Prepared ahead of FileSaveAs, which does not return until the dialog is closed.
    accept(path("copy.daz"), false);
    EXPECT_TRUE(f.FileSaveAs(nullptr));
    EXPECT_EQ(title, "Rohdaten speichern unter");
    EXPECT_EQ(suffix, "daz");
    EXPECT_EQ(filter, "VX8.x Rohdaten (*.daz)");
    EXPECT_EQ(QFileInfo(path("copy.daz")).size(), QFileInfo(file).size());
    EXPECT_TRUE(shown_.empty());

    // A name whose overwriting the user confirmed: the file stays and the refusal is shown.
    QFile::resize(path("copy.daz"), 5);
    accept(path("copy.daz"), true);
    // The user's consent in the dialog is not enough: the copy refuses an existing target, returns
    // false and names the file in a warning.
    EXPECT_FALSE(f.FileSaveAs(nullptr));
    EXPECT_EQ(QFileInfo(path("copy.daz")).size(), 5);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].caption, "Achtung");
    EXPECT_EQ(shown_[0].text, "Die Rohdaten konnten nicht in der Datei " + path("copy.daz") +
                                  " gespeichert werden.");
}

QString pdfText(const QString& pdf, int page) {
    QProcess p;
    // Reads one page through the external pdftotext tool. The layout option keeps the cells of a
    // row on one text line, which the row patterns below rely on. If the tool cannot be started,
    // the text is empty.
    p.start("pdftotext",
            {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(VxMainForm, PrintsTheListOverPagesWithTheHeader) {
    // An empty settings file leaves the units at their defaults, hence the heading in kilometres.
    shell::TMainForm& f = form(VELODAT_BIN_DIR, "");
    std::vector<int> indices;
    // 90 rows are enough to need a second page.
    for (int i = 1; i <= 90; ++i)
        indices.push_back(i);
    const QString file = archive("many.daz", indices);
    f.OpenByContent(file, {}, -1);
    TVX2007DataWin* w = children<TVX2007DataWin>()[0];
    ASSERT_EQ(w->grid()->rowCount(), 90);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("list.pdf"));
    // Landscape is set on purpose so that the check after printing shows that print itself
    // switches to portrait.
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(w->print(printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    const QString page1 = pdfText(path("list.pdf"), 1);
    const QString page2 = pdfText(path("list.pdf"), 2);
    EXPECT_TRUE(page1.contains("Rohdaten"));
    EXPECT_TRUE(page1.contains("Datei:"));
    EXPECT_TRUE(page1.contains(file));
    EXPECT_TRUE(page1.contains("1 von 2"));
    EXPECT_TRUE(page2.contains("2 von 2"));
    for (const char* caption :
         {"lfd.", "Datum", "Uhrzeit", "Rec-Zeit", "Strecke [km]", "Starthöhe"})
        EXPECT_TRUE(page1.contains(QString::fromUtf8(caption))) << caption;
    // Columns 0 to 6: the file name (hidden on screen) is printed, the mode is not.
    EXPECT_FALSE(page1.contains("Bike1"));
    EXPECT_FALSE(page1.contains("Joggen"));
    // Index 2 gives 20 + 20 = 40 minutes. Index 90 leaves 6 when divided by 12, which gives 80
    // minutes, the 01:20:00 on the second page.
    EXPECT_TRUE(
        page1.contains(QRegularExpression("51207_002.dat\\s+05.12.2007\\s+10:00\\s+00:40:00")));
    EXPECT_TRUE(
        page2.contains(QRegularExpression("51207_090.dat\\s+05.12.2007\\s+10:00\\s+01:20:00")));
    // A row printed on the first page must not be repeated on the second.
    EXPECT_FALSE(page2.contains("51207_002.dat"));
}

} // namespace
} // namespace vd::vx
