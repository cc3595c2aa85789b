/*
 * Drives the main window from opening files to closing the program, mostly without real message
 * boxes. The fixture gives each of its tests a temporary folder for the INI file and data; form()
 * builds the window there and installs a sink that records messages and returns a set answer. File
 * dialogs are real, so a test queues an action with onModal() before the command that opens one.
 * Stub libraries note their calls in a log that the environment names. The form reads its settings
 * when it is built, so the INI text must be in place before that.
 */
#include "shell/ui/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "platform/ini.h"
#include "platform/version_info.h"
#include "shell/core/file_kind.h"
#include "shell/ui/device_dlg.h"
#include "shell/ui/help_window.h"
#include "shell/ui/info_form.h"
#include "shell/ui/mdi_client.h"
#include "shell/ui/screen_fit.h"
#include "shell/ui/splash.h"
#include "tour/files/tour_file.h"
#include "views/child_tour.h"

VD_VERSION_BLOCK("Velodat tests", "shell_main_form_test");

namespace vd::shell {
namespace {

// Creates the one QApplication on first use and keeps it until the process ends. QApplication
// refers to argc and argv for its whole life, so both are static.
QApplication& app() {
    static int argc = 1;
    static char name[] = "shell_main_form_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// One message as the form raised it; the tests compare these fields instead of reading a box on
// the screen.
struct Shown {
    QMessageBox::Icon icon;
    QString caption, text;
};

// Runs action on the next modal dialog that opens.
template <typename Dialog, typename Fn> void onModal(Fn action) {
    // The zero timer fires in the event loop that the dialog starts, so this must be called before
    // the command that opens the dialog. If the active modal window has another type, the action
    // is skipped without a word; tests that depend on it therefore check a flag or a result.
    QTimer::singleShot(0, [action] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            action(d);
    });
}

// Holds the form, the folder it works in and the messages it raised. A test that needs certain
// settings calls writeIni() first, then form(), then the command.
class MainFormTest : public testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
        // The environment outlasts a test, so the log path is set anew for this folder and a
        // result path left by an earlier test is removed.
        qputenv("VD_STUB_LOG", path("stub.log").toLocal8Bit());
        qunsetenv("VD_STUB_RESULT");
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // WriteOnly truncates, so the text replaces whatever settings an earlier form left there.
    // QFile's destructor closes the file before the form reads it.
    void writeIni(const char* text) {
        QFile f(path("Velodat.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A tour file from the program's own writer, under any name.
    QString tourFile(const QString& name) {
        tour::TTourData t;
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_EQ(tour::SaveTour(path(name).toStdString(), t, -1), Status::Ok);
        return path(name);
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    // Builds a form in the test's folder and makes it the current one. The new form is constructed
    // before the assignment destroys the old one, so a test that wants to see what the old form
    // saved must call form_.reset() first. References to the old form are invalid afterwards.
    TMainForm& form(const QString& programDir = QString()) {
        QString prog = programDir;
        if (prog.isEmpty()) {
            // An empty program folder means that no library is found there.
            QDir(dir_.path()).mkpath("prog");
            prog = path("prog");
        }
        form_ = std::make_unique<TMainForm>(
            TMainForm::Places{path("Velodat.INI"), dir_.path(), prog}, false);
        // The sink takes the place of message boxes, which would block the test. It reads answer_
        // at the time of the call, so a test can change the answer between two commands.
        form_->setMessageSink([this](QMessageBox::Icon icon, const QString& caption,
                                     const QString& text, QMessageBox::StandardButtons) {
            shown_.push_back({icon, caption, text});
            return answer_;
        });
        return *form_;
    }

    QList<views::TChildTour*> tours() const {
        QList<views::TChildTour*> out;
        // subWindowList() gives the windows in creation order by default, so tours()[0] is the one
        // opened first. Windows of another kind are left out.
        for (QMdiSubWindow* sub : form_->mdiArea()->subWindowList())
            if (auto* t = qobject_cast<views::TChildTour*>(sub->widget()))
                out << t;
        return out;
    }

    QAction* item(const char* name) const { return form_->findChild<QAction*>(name); }

    QString stubLog() const {
        // The stubs create the log when they are called, so a missing file counts as an empty log.
        QFile f(path("stub.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // Members are destroyed in reverse order: form_ goes before dir_, so the folder still exists
    // when the form writes its settings on destruction.
    QTemporaryDir dir_;
    std::unique_ptr<TMainForm> form_;
    std::vector<Shown> shown_;
    QMessageBox::StandardButton answer_ = QMessageBox::Ok;
};

// The libraries in stubs_with have the expected exports; those in stubs_without load but lack
// them.
const QString kWith = VD_STUB_DIR "/stubs_with";
// A VX text file whole: its header lines (the fields left empty) and one sample.
const QByteArray kVxText = "VXFile\r\n4\r\n\r\n0\r\n0\r\n0\t0\t0\r\n";
const QString kWithout = VD_STUB_DIR "/stubs_without";
const QString kKnownFiles = QString::fromUtf8(
    "Velodat öffnet Touren (*.tur), Rohdaten der Geräte (*.dat), VX8.x Rohdaten (*.daz), "
    "VX8.x Textdateien (*.txt) und Fahrten anderer Geräte (*.fit, *.tcx, *.gpx); erkannt werden "
    "sie an ihrem Inhalt.");

// A fresh account without a documents folder: the folder is made, the dialogs start in it
// with no name filled in; the open dialog then starts where the last file was opened, also
// in the next run, and the file joins the recent list.
TEST_F(MainFormTest, DialogsStartInTheDataFolderThenWhereTheLastFileWas) {
    const QString data = path("Dokumente");
    // The test builds the form itself, because form() passes the existing temporary folder for
    // data, while here the data folder must not exist yet.
    auto make = [&] {
        form_ = std::make_unique<TMainForm>(
            TMainForm::Places{path("Velodat.INI"), data, path("prog")}, false);
        form_->setMessageSink([](QMessageBox::Icon, const QString&, const QString&,
                                 QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    };
    QDir(dir_.path()).mkpath("prog");
    QDir(dir_.path()).mkpath("elsewhere");
    const QString tour = tourFile("elsewhere/a.tur");
    make();
    QString folder, name;
    // Notes where the dialog starts and which name it proposes, then cancels it or, if a file is
    // given, picks that file.
    auto look = [&](QFileDialog* d, const QString& choose) {
        folder = d->directory().absolutePath();
        name = d->findChild<QLineEdit*>("fileNameEdit")->text();
        if (choose.isEmpty())
            static_cast<QDialog*>(d)->reject();
        else {
            d->selectFile(choose);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast.
            static_cast<QDialog*>(d)->accept();
        }
    };
    onModal<QFileDialog>([&](QFileDialog* d) { look(d, tour); });
    form_->FileOpen();
    EXPECT_EQ(folder, data);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(QFileInfo(data).isDir());
    ASSERT_EQ(tours().size(), 1);

    onModal<QFileDialog>([&](QFileDialog* d) { look(d, {}); });
    // A file has been opened elsewhere by now, yet saving still starts in the data folder, unlike
    // the open dialog below.
    form_->FileSaveAs(nullptr);
    EXPECT_EQ(folder, data);
    EXPECT_EQ(name, "");

    onModal<QFileDialog>([&](QFileDialog* d) { look(d, {}); });
    form_->FileOpen();
    EXPECT_EQ(folder, path("elsewhere"));

    // Destroying the form writes the settings; the next one reads them as a new run of the program
    // would.
    form_.reset();
    make();
    EXPECT_EQ(form_->settings().RecentFiles, std::vector<std::string>{tour.toStdString()});
    onModal<QFileDialog>([&](QFileDialog* d) { look(d, {}); });
    form_->FileOpen();
    EXPECT_EQ(folder, path("elsewhere"));
}

// A file of no known kind, or one that cannot be read, is not opened; the user learns why and
// which files the program opens.
TEST_F(MainFormTest, UnknownFileSaysWhatTheProgramOpens) {
    TMainForm& f = form();
    // The .tur name does not help: the content is plain text.
    const QString notes = writeFile("notes.tur", "just some text\n");
    f.OpenByContent(notes, {}, -1);
    f.OpenByContent(path("missing.tur"), {}, -1);
    EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty());
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown_[0].text,
              "Die Datei " + notes + " ist keine Datei, die Velodat kennt.\n\n" + kKnownFiles);
    EXPECT_EQ(shown_[1].text, "Die Datei " + path("missing.tur") +
                                  " kann nicht gelesen werden.\n\n" + kKnownFiles);
}

// Under the download's error box no window is open yet: saving and printing are not offered.
TEST_F(MainFormTest, NoSaveOrPrintWhileADownloadFails) {
    writeIni("[DEVICE]\nTSET=1\nMODE=1\n");
    TMainForm& f = form();
    // The states are noted while the error message is up, by running the idle update inside the
    // sink. Exactly three entries at the end also show that the message came once.
    std::vector<bool> states;
    f.setMessageSink([&](QMessageBox::Icon, const QString&, const QString&,
                         QMessageBox::StandardButtons) {
        f.idleUpdate();
        for (const char* name : {"FileSaveItem", "FileSaveAsItem", "FilePrintItem"})
            states.push_back(item(name)->isEnabled());
        return QMessageBox::Ok;
    });
    f.FileConnect();
    EXPECT_EQ(states, std::vector<bool>({false, false, false}));
    EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFormTest, ATourFileTooLargeToReadIsToldWithItsReason) {
    TMainForm& f = form();
    // A tour file followed by zeros far beyond any tour, without using the disk space.
    const QString file = tourFile("huge.tur");
    // 2 << 30 is 2147483648 bytes, one more than a signed 32-bit number holds, so the shift is
    // done in qint64.
    ASSERT_TRUE(QFile::resize(file, qint64(2) << 30));
    f.OpenByContent(file, {}, -1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "Die Datei " + file +
                                  " kann nicht gelesen werden: zu groß für eine Datei dieser Art.");
}

// A cut file opens with the samples before the cut, and the user is told that it is not whole.
TEST_F(MainFormTest, ACutTourFileOpensWithWhatItHoldsAndSaysSo) {
    TMainForm& f = form();
    const QString file = path("cut.tur");
    ASSERT_TRUE(QFile::copy(VELODAT_DEMO_TOUR, file));
    // Cutting the copy at half its size leaves a valid start and a broken end.
    ASSERT_TRUE(QFile::resize(file, QFileInfo(file).size() / 2));
    f.OpenByContent(file, {}, -1);
    ASSERT_EQ(tours().size(), 1);
    EXPECT_FALSE(tours()[0]->data().Slots[0].Samples.empty());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown_[0].text, "Die Datei " + file +
                                  " ist beschädigt oder unvollständig. Gezeigt wird, was sie bis "
                                  "zur beschädigten Stelle enthält.");
}

TEST_F(MainFormTest, TourFileOpensByContentWhateverItsName) {
    TMainForm& f = form();
    const QString file = tourFile("tour.dat");
    f.OpenByContent(file, {}, -1);
    // ASSERT guards the index below: with no window open, tours()[0] would be out of range.
    ASSERT_EQ(tours().size(), 1);
    EXPECT_EQ(tours()[0]->caption(), "Tour - " + file);
    EXPECT_EQ(QString::fromStdString(tours()[0]->FileName()), file);
    EXPECT_TRUE(tours()[0]->data().Saved);
    EXPECT_TRUE(shown_.empty());
}

// A FIT file opens by its content as a tour; saving never writes over it, and says first what
// a tour file cannot hold: cancelled there, nothing is written.
TEST_F(MainFormTest, RideOfAnotherDeviceOpensAndSavingSaysWhatItDrops) {
    TMainForm& f = form();
    const QString file = path("ride.dat");
    // The test works on a copy with a .dat name, so the name does not give the kind away and the
    // shared file stays untouched.
    ASSERT_TRUE(QFile::copy(VELODAT_TEST_DATA "/rides/sdk_ride.fit", file));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();
    f.OpenByContent(file, {}, -1);
    ASSERT_EQ(tours().size(), 1);
    views::TChildTour* t = tours()[0];
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(t->rideKind(), "FIT");
    EXPECT_EQ(t->data().SampleCount(0), 91);
    EXPECT_EQ(t->caption(), "Tour - " + file);
    EXPECT_TRUE(t->data().Saved);

    const QString target = path("ride.tur");
    const QString drops =
        "Die Fahrt aus der FIT-Datei wird als Tourdatei " + target +
        " gespeichert; die FIT-Datei bleibt unverändert. Eine Tourdatei nimmt nicht auf: die "
        "Positionen, die Geschwindigkeit und Leistung der Datei (Velodat berechnet beide aus "
        "Strecke und Höhe), Höhen und Temperaturen genauer als auf ganze Grad und Meter und das "
        "Gerät, das die Fahrt aufgezeichnet hat.";
    // A queued action serves one dialog, so this is called again before the second FileSave().
    auto chooseTarget = [&] {
        onModal<QFileDialog>([target](QFileDialog* d) {
            d->selectFile(target);
            static_cast<QDialog*>(d)->accept();
        });
    };
    // The warning names the target, so the file is chosen before the warning appears. Cancelling
    // there must leave no file behind.
    answer_ = QMessageBox::Cancel;
    chooseTarget();
    f.FileSave();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, drops);
    EXPECT_FALSE(QFile::exists(target));

    answer_ = QMessageBox::Ok;
    chooseTarget();
    f.FileSave();
    EXPECT_EQ(fileKind(target.toStdString()), FileKind::Tour);
    // Once saved, the window belongs to the tour file and no longer counts as a ride from another
    // device.
    EXPECT_TRUE(t->rideKind().isEmpty());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
    tour::TTourData saved;
    tour::TUnits units;
    // Loading the result checks that the samples went into the file, not just that a file of the
    // right kind exists: 91 in, 91 out.
    EXPECT_EQ(tour::loadTourFile(target.toStdString(), saved, tour::LoadContext{units}), Status::Ok);
    EXPECT_EQ(saved.SampleCount(0), 91);
}

// A cut FIT file is refused with what is wrong and what the user can do.
TEST_F(MainFormTest, CutFitFileIsRefusedWithItsReason) {
    TMainForm& f = form();
    const QString file = path("cut.fit");
    ASSERT_TRUE(QFile::copy(VELODAT_TEST_DATA "/rides/sdk_ride.fit", file));
    // 1000 bytes less the 14 of the FIT header leave the 986 named in the message.
    ASSERT_TRUE(QFile::resize(file, 1000));
    f.OpenByContent(file, {}, -1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown_[0].text,
              "Die Datei " + file + " kann nicht als Fahrt gelesen werden (cut short: the header "
              "announces 3287 bytes of records and a CRC, the file holds 986 bytes after the "
              "header). Prüfen Sie, ob sie vollständig übertragen wurde.");
}

TEST_F(MainFormTest, VxTextFileCaptions) {
    TMainForm& f = form();
    const QString file = writeFile("VX2007_170508_001.txt", kVxText);
    f.OpenByContent(file, {}, -1);
    // The same file again, now with a name and a number: they replace the file name and turn
    // "Tour" into "Tour3".
    f.OpenByContent(file, "Abendrunde", 3);
    ASSERT_EQ(tours().size(), 2);
    EXPECT_EQ(tours()[0]->caption(), "Tour - VX2007_170508_001");
    EXPECT_EQ(tours()[0]->FileName(), "VX2007_170508_001");
    EXPECT_EQ(tours()[1]->caption(), "Tour3 - Abendrunde");
    EXPECT_EQ(tours()[1]->FileName(), "Abendrunde");
    // A tour read from a text file is not saved as a tour yet, so closing it would ask first.
    EXPECT_FALSE(tours()[1]->data().Saved);
}

TEST_F(MainFormTest, DroppedFilesOpenOnlyTheFirst) {
    TMainForm& f = form();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(tourFile("a.tur")), QUrl::fromLocalFile(tourFile("b.tur"))});
    // Both events are sent by hand, since a real drag needs a pointer. The form has to accept the
    // enter event, or a real drop would not follow.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &drop);
    ASSERT_EQ(tours().size(), 1);
    EXPECT_EQ(tours()[0]->caption(), "Tour - " + path("a.tur"));
}

TEST_F(MainFormTest, IdleUpdateFollowsTheActiveChild) {
    TMainForm& f = form();
    // idleUpdate() refreshes the states of the menu items, so the test calls it after each change
    // instead of waiting for the program to become idle.
    f.idleUpdate();
    for (const char* name : {"FileSaveItem", "FileSaveAsItem", "FilePrintItem", "TourEditItem",
                             "TourCancelCompareItem"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;

    f.OpenByContent(tourFile("a.tur"), {}, -1);
    f.OpenByContent(tourFile("b.tur"), {}, -1);
    f.idleUpdate();
    EXPECT_TRUE(item("FileSaveItem")->isEnabled());
    EXPECT_TRUE(item("FileSaveAsItem")->isEnabled());
    EXPECT_TRUE(item("FilePrintItem")->isEnabled());
    EXPECT_FALSE(item("TourEditItem")->isEnabled()); // the table page is not active

    // The window list: "&n caption", the active child checked.
    QList<QAction*> list;
    // Window entries are told from other items of this menu by the leading & and by being
    // checkable.
    for (QAction* a : f.findChild<QMenu*>("WindowMenu")->actions())
        if (a->text().startsWith('&') && a->isCheckable())
            list << a;
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->text(), "&1 Tour - " + path("a.tur"));
    EXPECT_EQ(list[1]->text(), "&2 Tour - " + path("b.tur"));
    EXPECT_FALSE(list[0]->isChecked());
    // The tour opened last is the active one.
    EXPECT_TRUE(list[1]->isChecked());

    // A tour that compares can be printed but not saved.
    tours()[1]->data().TourFlags |= tour::kFlagCompare;
    // The compare flag was set straight in the tour's data, which notifies nobody; the items
    // follow at this update.
    f.idleUpdate();
    EXPECT_FALSE(item("FileSaveItem")->isEnabled());
    EXPECT_FALSE(item("FileSaveAsItem")->isEnabled());
    EXPECT_TRUE(item("FilePrintItem")->isEnabled());
    EXPECT_TRUE(item("TourCancelCompareItem")->isEnabled());
}

// The keys users expect, and the caption's mark for unsaved changes.
TEST_F(MainFormTest, StandardKeysAndTheUnsavedMark) {
    TMainForm& f = form();
    EXPECT_EQ(item("FileOpenItem")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(item("FileSaveItem")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(item("FilePrintItem")->shortcut(), QKeySequence(QKeySequence::Print));
    // The comparison includes the order: Ctrl+W comes first and is therefore the key that
    // shortcut() would return.
    EXPECT_EQ(item("WindowCloseItem")->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_W),
                                   QKeySequence(Qt::CTRL | Qt::Key_F4)}));
    f.OpenByContent(tourFile("a.tur"), {}, -1);
    views::TChildTour* tour = tours()[0];
    f.idleUpdate();
    EXPECT_FALSE(tour->isWindowModified());
    // Qt replaces [*] in a window title by a star while the window is marked as modified and by
    // nothing otherwise, so the title text itself stays the same.
    EXPECT_EQ(tour->windowTitle(), "Tour - " + path("a.tur") + "[*]");
    tour->data().Saved = false;
    f.idleUpdate();
    EXPECT_TRUE(tour->isWindowModified());
    QString listed;
    for (QAction* a : f.findChild<QMenu*>("WindowMenu")->actions())
        if (a->isCheckable())
            listed = a->text();
    // Menu texts know no such placeholder, so the entry carries a real star.
    EXPECT_EQ(listed, "&1 Tour - " + path("a.tur") + "*");
    // No discards the change: the window closes without a save dialog, which would otherwise block
    // here because no action is queued for it.
    answer_ = QMessageBox::No;
    item("WindowCloseItem")->trigger();
    EXPECT_TRUE(tours().isEmpty());
}

TEST_F(MainFormTest, FirstRunWritesTheSettings) {
    form();
    EXPECT_EQ(form_->settings().DeviceMode, 3);
    EXPECT_EQ(form_->settings().AskDevice, 2);
    // Destroying the form writes the INI file, which did not exist before.
    form_.reset();
    platform::IniFile ini;
    ASSERT_TRUE(ini.load(path("Velodat.INI").toStdString()));
    EXPECT_EQ(ini.get("DEVICE", "TSET", ""), "1");
    EXPECT_EQ(ini.get("DEVICE", "MODE", ""), "3");
    EXPECT_EQ(ini.get("DEVICE", "DEVICE", ""), "2");
}

TEST_F(MainFormTest, DeviceDialogCancelledDoesNothing) {
    writeIni("[DEVICE]\nTSET=1\nMODE=3\nDEVICE=1\n");
    TMainForm& f = form(kWith);
    // Proves that the dialog opened; the other checks would also pass if the command did nothing
    // at all.
    bool seen = false;
    onModal<TDeviceDlg>([&](TDeviceDlg* d) {
        seen = true;
        d->reject();
    });
    f.FileConnect();
    EXPECT_TRUE(seen);
    // The cancelled dialog must not replace the remembered choice from the INI file.
    EXPECT_EQ(f.settings().AskDevice, 1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(stubLog().isEmpty());
    EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFormTest, DeviceDialogVxChoiceRunsTheImport) {
    writeIni("[DEVICE]\nTSET=1\nMODE=3\nDEVICE=0\n");
    // The stub import hands this file back as its result, so it must exist before the command
    // runs.
    qputenv("VD_STUB_RESULT", tourFile("Connect.tur").toLocal8Bit());
    TMainForm& f = form(kWith);
    onModal<TDeviceDlg>([](TDeviceDlg* d) {
        // The button is found by its label, so the test does not depend on the order of the
        // devices.
        for (auto* radio : d->findChildren<QRadioButton*>())
            if (radio->text() == "VX8.x")
                radio->setChecked(true);
        d->accept();
    });
    f.FileConnect();
    // The accepted choice, 2, replaces the 0 from the INI file and is remembered.
    EXPECT_EQ(f.settings().AskDevice, 2);
    EXPECT_EQ(stubLog(), "ImportVX\n");
    ASSERT_EQ(tours().size(), 1); // the result file opened by its content
    EXPECT_EQ(tours()[0]->caption(), "Tour - " + path("Connect.tur"));
}

TEST_F(MainFormTest, LibraryCommandsAndTheirMessages) {
    // One command in one situation. The command is a pointer to a member function, so one loop can
    // run the handlers of different menu items.
    struct Case {
        const char* what;
        QString folder;
        const char* ini;
        void (TMainForm::*command)();
        QString message; // empty: none
        QString log;     // calls the stand-in noted
    };
    const QString kEmpty; // the program folder without any library
    // COM=-1 selects the USB call, while the default port 1 is passed on, as in "UpdateTav5 1".
    // MODE=2 goes to the VX import without the device dialog. A missing flasher gives a message; a
    // missing setup or VX library is passed over in silence, but a library without its export is
    // reported for each of them.
    const Case cases[] = {
        {"flasher missing", kEmpty, "", &TMainForm::FileTAV5ProFwUpdateClick, "DLL Load Error", ""},
        {"flasher without export (port)", kWithout, "", &TMainForm::FileTAV5ProFwUpdateClick,
         "Invalid function call in ZirkoFirmFlash.dll", ""},
        {"flasher without export (USB)", kWithout, "[OPTIONS]\nCOM=-1\n",
         &TMainForm::FileTAV5ProFwUpdateClick, "Invalid function call in ZirkoFirmFlash.dll", ""},
        {"flasher over a port", kWith, "", &TMainForm::FileTAV5ProFwUpdateClick, "",
         "UpdateTav5 1\n"},
        {"flasher over USB", kWith, "[OPTIONS]\nCOM=-1\n", &TMainForm::FileTAV5ProFwUpdateClick, "",
         "UpdateTav5ViaUSB\n"},
        {"setup missing", kEmpty, "", &TMainForm::mnuTAV5ServClick, "", ""},
        {"setup without export", kWithout, "", &TMainForm::mnuTAV5ServClick,
         "Invalid function call in ZirkoTAV5Setup.dll", ""},
        {"setup", kWith, "", &TMainForm::mnuTAV5ServClick, "", "SetupTAV5 1\n"},
        {"VX service missing", kEmpty, "", &TMainForm::mnuVXServClick, "", ""},
        {"VX service without export", kWithout, "", &TMainForm::mnuVXServClick,
         "Invalid function call in ZirkoVXImport.dll", ""},
        {"VX import missing", kEmpty, "[DEVICE]\nTSET=1\nMODE=2\n", &TMainForm::FileConnect, "",
         ""},
        {"VX import without export", kWithout, "[DEVICE]\nTSET=1\nMODE=2\n",
         &TMainForm::FileConnect, "Invalid function call in ZirkoVXImport.dll", ""},
        {"VX import cancelled", kWith, "[DEVICE]\nTSET=1\nMODE=2\n", &TMainForm::FileConnect, "",
         "ImportVX\n"},
    };
    for (const auto& c : cases) {
        // Log and messages would otherwise collect over the loop, so both are emptied for each
        // case. The INI text is also replaced, since the form of the case before has written its
        // own settings to the same file.
        QFile::remove(path("stub.log"));
        writeIni(c.ini);
        shown_.clear();
        TMainForm& f = form(c.folder);
        (f.*c.command)();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown_.empty()) << c.what;
        } else {
            // One message and no more is expected; ASSERT also protects the access to shown_[0]
            // below.
            ASSERT_EQ(shown_.size(), 1u) << c.what;
            EXPECT_EQ(shown_[0].text, c.message) << c.what;
            EXPECT_EQ(shown_[0].icon, QMessageBox::Critical) << c.what;
            EXPECT_TRUE(shown_[0].caption.isEmpty()) << c.what;
        }
        EXPECT_EQ(stubLog(), c.log) << c.what;
        // None of the cases yields a tour. Even the import that runs opens no window, because no
        // result path is set for the stub.
        EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty()) << c.what;
    }
}

TEST_F(MainFormTest, LibraryItemsHiddenWithoutTheirFiles) {
    form();
    EXPECT_FALSE(item("FileTAV5ProFwUpdate")->isVisible());
    EXPECT_FALSE(item("mnuTAV5Serv")->isVisible());
    // The items depend on the library file being there, not on its exports: these libraries lack
    // them, and the command would then fail with a message.
    form(kWithout);
    EXPECT_TRUE(item("FileTAV5ProFwUpdate")->isVisible());
    EXPECT_TRUE(item("mnuTAV5Serv")->isVisible());
}

TEST_F(MainFormTest, VxServiceOpensTheConvertedTourAndCleansUp) {
    QDir(dir_.path()).mkpath("VX2007/4711");
    const QString recording = writeFile("VX2007/4711/VX2007_170508_001.dat", "recording");
    const QString other = writeFile("VX2007/4711/VX2007_160508_001.dat", "older recording");
    // The stub hands out this path as the downloaded recording; the older one beside it is not
    // part of the download.
    qputenv("VD_STUB_RESULT", recording.toLocal8Bit());
    TMainForm& f = form(kWith);
    f.mnuVXServClick();
    // The recording is fetched first and then converted to text, and it is the text that opens as
    // a tour.
    EXPECT_EQ(stubLog(), "ConnectToVX\nConvertVXFileToTxtFile\n");
    ASSERT_EQ(tours().size(), 1);
    EXPECT_EQ(tours()[0]->caption(), "Tour - VX2007_170508_001");
    // With the tour open, both the recording and its text form are removed; their content now
    // lives in the window alone.
    EXPECT_FALSE(QFile::exists(recording));
    EXPECT_FALSE(QFile::exists(path("VX2007/4711/VX2007_170508_001.txt")));
    // Files that were not part of this download stay, and so does their folder.
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(MainFormTest, UnsavedTourAsksBeforeClosing) {
    TMainForm& f = form();
    // A tour from a text file starts unsaved, so no edit is needed to bring up the question.
    f.OpenByContent(writeFile("tour.txt", kVxText), {}, -1);
    ASSERT_EQ(tours().size(), 1);
    QMdiSubWindow* sub = f.mdiArea()->subWindowList().first();

    answer_ = QMessageBox::Cancel;
    EXPECT_FALSE(sub->close());
    ASSERT_EQ(shown_.size(), 1u);
    // The second "tour" is the tour's name, taken from tour.txt.
    EXPECT_EQ(shown_[0].text, "Möchten Sie die Änderungen der Tour tour speichern?");
    EXPECT_EQ(shown_[0].caption, "Achtung");
    EXPECT_EQ(shown_[0].icon, QMessageBox::Warning);

    // Yes with a file that cannot be written: the failure is shown and the tour stays open.
    answer_ = QMessageBox::Yes;
    // Queued before close(), because the save dialog opens from within that call.
    onModal<QFileDialog>([this](QFileDialog* d) {
        d->selectFile(path("no/such/folder/tour.tur"));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(tours().size(), 1);

    // Yes and a good name: saved as a tour file, then closed.
    shown_.clear();
    onModal<QFileDialog>([this](QFileDialog* d) {
        d->selectFile(path("saved.tur"));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(sub->close());
    // This time the question is the one message recorded; a failed save would add a second.
    EXPECT_TRUE(shown_.size() == 1u);
    EXPECT_EQ(fileKind(path("saved.tur").toStdString()), FileKind::Tour);

    // The form is still alive here, so this section was written while it ran and not by its
    // destructor.
    platform::IniFile ini;
    ASSERT_TRUE(ini.load(path("Velodat.INI").toStdString()));
    EXPECT_EQ(ini.get("USER", "UHEART", ""), "150");
    EXPECT_EQ(ini.get("USER", "LHEART", ""), "110");
}

TEST_F(MainFormTest, ExportWritesTheFormatOfTheChosenName) {
    TMainForm& f = form();
    // With no tour open there is nothing to export, so the item must be off.
    f.idleUpdate();
    EXPECT_FALSE(item("FileExportItem")->isEnabled());
    f.OpenByContent(QString(VELODAT_TEST_DATA "/../../data/demo.tur"), {}, -1);
    ASSERT_EQ(tours().size(), 1);
    f.idleUpdate();
    EXPECT_TRUE(item("FileExportItem")->isEnabled());
    // The suffix of the chosen name picks the format, and the first bytes prove which one was
    // written. 0x0E is 14, the length of the FIT header.
    const struct {
        const char* name;
        const char* head;
    } cases[] = {{"a.fit", "\x0E\x10"}, {"a.tcx", "<?xml"}, {"a.csv", "time_s,"}};
    for (const auto& c : cases) {
        onModal<QFileDialog>([&](QFileDialog* d) {
            d->selectFile(path(c.name));
            static_cast<QDialog*>(d)->accept();
        });
        item("FileExportItem")->trigger();
        QFile out(path(c.name));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(out.readAll().startsWith(c.head)) << c.name;
    }
    // A folder that cannot take the file: the user is told, nothing is written.
    onModal<QFileDialog>([this](QFileDialog* d) {
        d->selectFile(path("no/such/folder/a.fit"));
        static_cast<QDialog*>(d)->accept();
    });
    item("FileExportItem")->trigger();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].text.startsWith("Die Tour konnte nicht in die Datei")) << shown_[0].text.toStdString();
}

TEST_F(MainFormTest, ExportWithAnUnknownTimeZoneSaysSoAndWritesNothing) {
    writeIni("[REGION]\nTIMEZONE=Europe/Berln\n");
    TMainForm& f = form();
    f.OpenByContent(QString(VELODAT_TEST_DATA "/../../data/demo.tur"), {}, -1);
    ASSERT_EQ(tours().size(), 1);
    f.idleUpdate();
    // No dialog action is queued, because the unknown zone is refused before a file name is asked
    // for.
    item("FileExportItem")->trigger();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].text.startsWith("Die Zeitzone \"Europe/Berln\"")) << shown_[0].text.toStdString();
    EXPECT_TRUE(QDir(dir_.path()).entryList({"*.fit", "*.tcx", "*.csv"}).isEmpty());
}

TEST_F(MainFormTest, OpensWithinTheScreenWhereItWasLast) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's own area leaves room for the frame the window manager puts around it.
    const QWidget unframed;
    // area is the limit for the window with its frame; room, which is smaller by the frame's
    // margins, is the limit for the window alone.
    const QRect room = area.marginsRemoved(frameMargins(&unframed));
    // First run: the default size, cut to the screen.
    TMainForm& first = form();
    EXPECT_TRUE(area.contains(first.frameGeometry())) << area.width() << "x" << area.height();
    // 1280 is the default width, and a narrower screen wins: if room were 1024 wide, the window
    // would be 1024 wide.
    EXPECT_EQ(first.width(), std::min(1280, room.width()));
    first.setGeometry(room.x() + 10, room.y() + 20, area.width() / 2, area.height() / 2);
    const QRect last = first.geometry();
    // Reset before the next form(): the old form has to save its place before the new one reads
    // it.
    form_.reset();
    EXPECT_EQ(form().geometry(), last);
    form_.reset();
    // A place past the screen (another, larger screen before) is brought inside.
    writeIni("[WINDOW]\nLEFT=-500\nTOP=3000\nWIDTH=9000\nHEIGHT=9000\n");
    // 9000 by 9000 is cut to the size of room, and at that size the one position that fits is
    // room's own.
    EXPECT_EQ(form().geometry(), room);
}

TEST_F(MainFormTest, SavedTourClosesWithoutAsking) {
    TMainForm& f = form();
    f.OpenByContent(tourFile("a.tur"), {}, -1);
    EXPECT_TRUE(f.mdiArea()->subWindowList().first()->close());
    EXPECT_TRUE(shown_.empty());
}

TEST_F(MainFormTest, ClosingTheProgramClosesTheToursFirst) {
    TMainForm& f = form();
    f.OpenByContent(tourFile("a.tur"), {}, -1);
    f.OpenByContent(writeFile("vx.txt", kVxText), {}, -1);
    // The saved tour closes without a question and the text tour asks. Cancel stops there, so one
    // window is left.
    answer_ = QMessageBox::Cancel; // the unsaved tour keeps the program open
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.closing());
    EXPECT_EQ(tours().size(), 1);
    answer_ = QMessageBox::No;
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(f.closing());
}

TEST_F(MainFormTest, ChildrenPastTheClientAreaCanBeScrolledTo) {
    form();
    const TMdiClient* client = form_->findChild<TMdiClient*>();
    // Without scroll bars a tour window placed past the edge could not be reached.
    EXPECT_EQ(client->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(client->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// Tiled tour windows fill the client area exactly; cascaded ones keep most of it.
TEST_F(MainFormTest, TiledWindowsFillTheAreaCascadedKeepTheirSize) {
    TMainForm& f = form();
    f.resize(1280, 900);
    f.show();
    for (const char* name : {"a.tur", "b.tur", "c.tur"})
        f.OpenByContent(tourFile(name), {}, -1);
    // The layout has to run before the viewport has its real size, which the sums below are
    // compared with.
    QApplication::processEvents();
    const QRect area = f.mdiArea()->viewport()->rect();
    item("WindowTileItem")->trigger();
    // Tiled windows that lie inside the area, do not overlap and add up to its exact size leave no
    // gap, not even one pixel from rounding.
    int covered = 0;
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList()) {
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width();
        covered += sub->width() * sub->height();
    }
    EXPECT_EQ(covered, area.width() * area.height());
    item("WindowCascadeItem")->trigger();
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList()) {
        EXPECT_TRUE(area.contains(sub->geometry()));
        // At least two thirds of the area in each direction, compared without a division: for a
        // width of 1200 the limit is 800.
        EXPECT_GE(sub->width() * 3, area.width() * 2);
        EXPECT_GE(sub->height() * 3, area.height() * 2);
    }
}

TEST_F(MainFormTest, BackgroundPictureOnlyWhenItLoads) {
    form();
    EXPECT_FALSE(form_->findChild<TMdiClient*>()->hasBackgroundPicture());
    // The file has the name of the picture but is no image, so finding the file must not be
    // enough.
    writeFile("prog/ZirkoSport.png", "not a picture");
    form(path("prog"));
    EXPECT_FALSE(form_->findChild<TMdiClient*>()->hasBackgroundPicture());
    form(VELODAT_BIN_DIR);
    EXPECT_TRUE(form_->findChild<TMdiClient*>()->hasBackgroundPicture());
}

TEST(InfoForm, ShowsVersionAndFolders) {
    app();
    TInfoForm info("/home/u/.config/Zirko/Velodat", "/home/u/Dokumente");
    EXPECT_EQ(info.windowTitle(), "Information");
    EXPECT_EQ(info.findChild<QLabel*>("ProductName")->text(), "Velodat");
    // The value 2 in the version flags decides whether the line ends in "Prerelease".
    EXPECT_EQ(info.findChild<QLabel*>("Version")->text(),
              versionLine(VELODAT_VERSION_MAJOR, VELODAT_VERSION_MINOR, VELODAT_VERSION_PATCH,
                          VELODAT_VERSION_BUILD, VELODAT_VERSION_FLAGS & 2));
    EXPECT_EQ(info.findChild<QPlainTextEdit*>("memFolders")->toPlainText(),
              "Verzeichnis für Ini-Datei:\n/home/u/.config/Zirko/Velodat\n\n"
              "Verzeichnis für Daten-Dateien:\n/home/u/Dokumente");
    EXPECT_EQ(versionLine(2, 3, 1, 17, false), "Version 2.3.1 (Build 17)");
    EXPECT_EQ(versionLine(2, 4, 0, 1, true), "Version 2.4.0 (Build 1), Prerelease");

    // When no version can be found, the label stays empty instead of showing made-up numbers.
    TInfoForm noVersion("a", "b", nullptr, "/nonexistent");
    EXPECT_EQ(noVersion.findChild<QLabel*>("Version")->text(), "");
}

TEST(Splash, ClosesItselfAfterFiveTicks) {
    app();
    TSplash splash;
    // The project's version, as the package and velodat-cli --version show it.
    EXPECT_EQ(splash.findChild<QLabel*>("lblVersion")->text(),
              QString("Version %1.%2.%3")
                  .arg(VELODAT_VERSION_MAJOR)
                  .arg(VELODAT_VERSION_MINOR)
                  .arg(VELODAT_VERSION_PATCH));
    EXPECT_EQ(splash.size(), QSize(486, 308));
    // exec() blocks until the splash closes on its own; nothing in the test closes it, so a splash
    // that stayed open would hang here.
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
    EXPECT_EQ(splash.findChild<QProgressBar*>()->value(), 5);
}

} // namespace
} // namespace vd::shell
namespace vd::shell {
namespace {

// A weight corrected after the error box counts as if it had been typed first: power follows
// and the tour is unsaved.
TEST_F(MainFormTest, CorrectedWeightAfterAnErrorIsTaken) {
    TMainForm& f = form();
    // This test needs a real box instead of the recording sink: the box takes the focus away from
    // the field, and the field must get it back afterwards.
    f.setMessageSink([](QMessageBox::Icon icon, const QString& caption, const QString& text,
                        QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, caption, text, buttons);
        // Queued before exec(), so it fires in the box's own event loop. With &box as its context
        // the timer cannot run after the box is gone.
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
        return QMessageBox::StandardButton(box.exec());
    });
    f.show();
    f.activateWindow();
    // Keyboard focus needs an active window; without one the checks on hasFocus() would fail for
    // the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.OpenByContent(tourFile("a.tur"), {}, -1);
    ASSERT_EQ(tours().size(), 1);
    views::TChildTour* tour = tours()[0];
    auto* tabs = tour->pages();
    // The field has to be on the visible page before it can take the focus.
    tabs->setCurrentWidget(tour->findChild<QWidget*>("tsUser"));
    auto* weight = tour->findChild<QLineEdit*>("edUserBodyWeight");
    weight->setFocus();
    QTest::qWait(20);
    weight->selectAll();
    // "8x" is not a number, and the Tab that follows leaves the field, which brings up the error.
    QTest::keyClicks(weight, "8x");
    QTest::keyClick(weight, Qt::Key_Tab);
    // The error box comes and goes on the event loop; a loaded machine takes its time.
    for (int i = 0; i < 100 && !weight->hasFocus(); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(weight->hasFocus());
    // The wrong text comes back selected, so typing 80 replaces it instead of being added to it.
    EXPECT_EQ(weight->selectedText(), "8x");
    QTest::keyClicks(weight, "80");
    QTest::keyClick(weight, Qt::Key_Tab);
    // Waits at most 100 times 20 ms, about two seconds, and stops as soon as the weight has
    // arrived.
    for (int i = 0; i < 100 && tour->data().BodyWeight != 80; ++i)
        QTest::qWait(20);
    EXPECT_EQ(tour->data().BodyWeight, 80);
    EXPECT_FALSE(tour->data().Saved);
}

} // namespace
} // namespace vd::shell
namespace vd::shell {
namespace {

// Help in a window of our own: the contents, F1 on the page of the active window (a tour
// window's tab, a modal dialog), and a search over every page.
TEST_F(MainFormTest, HelpWindowShowsThePageOfTheActiveWindowAndSearches) {
    // The help pages lie in the help folder below this directory, so it serves as the program
    // folder.
    TMainForm& f = form(VELODAT_BIN_DIR);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    item("HelpContentsItem")->trigger();
    auto* help = f.findChild<THelpWindow*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->browser()->source().fileName(), "index.html");
    EXPECT_FALSE(help->browser()->toPlainText().isEmpty());

    f.OpenByContent(tourFile("a.tur"), {}, -1);
    views::TChildTour* tour = tours()[0];
    tour->pages()->setCurrentWidget(tour->findChild<QWidget*>("tsPuls"));
    // The help window may be the active one now, so the main window is activated again before F1
    // is sent to it.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F1);
    // The tour page serves several tabs; the part after # leads to the section for the tab tsPuls.
    // The help window opened earlier is used again.
    EXPECT_EQ(help->browser()->source().toString(), "tour.html#puls");

    bool seen = false;
    // A modal dialog blocks input to the main form's other windows, so help asked for here must
    // belong to the dialog. The help window is therefore looked for below the dialog, not below
    // the form.
    onModal<QDialog>([&](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F1);
        auto* own = d->findChild<THelpWindow*>("HelpWindow");
        seen = own && own->browser()->source().toString() == "optionen.html";
        d->reject();
    });
    // Returns after the dialog has closed, so seen is settled by the next line.
    f.SetOptionsItemClick();
    EXPECT_TRUE(seen);

    // Every page the windows name exists, and the search finds pages by their words.
    for (const char* page :
         {"hauptfenster.html", "tour.html", "geraetespeicher.html", "vx-daten.html",
          "optionen.html", "geraetewahl.html", "daten-editieren.html", "marke-setzen.html",
          "info.html", "hilfe.html", "anschliessen.html", "drucken.html"})
        EXPECT_TRUE(QFileInfo::exists(QString(VELODAT_BIN_DIR "/help/") + page)) << page;
    // search() gives the names of the pages that contain the word; a word found nowhere gives an
    // empty list.
    EXPECT_TRUE(help->search("Pulszonen").contains("tour.html"));
    EXPECT_TRUE(help->search("ttyUSB").contains("anschliessen.html"));
    EXPECT_TRUE(help->search("xyzzy").isEmpty());
}

} // namespace
} // namespace vd::shell
