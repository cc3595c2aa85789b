// The update window end to end: loading, runs against velodat-sim tav4pro through the settings'
// port, the log of a second run, a line that drops, closing during a run, and the menu command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextBrowser>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "device/port/port_channel.h"
#include "device/tav4pro/firmware_text.h"
#include "device/ui/fw_update_form.h"
#include "firmware_file.h"
#include "platform/app_paths.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_form.h"
#include "sim_device.h"

namespace vd::device {
namespace {

// Drives the update window the way a user does and checks its log, its buttons and what the
// simulated device holds afterwards. The fixture keeps a valid firmware file and the settings in a
// temporary folder; portIs writes the settings that say which device COM1 is, and has to be called
// before the run that uses it. A test then loads a file, clicks the start button and processes
// events until the run has ended, since no event loop runs in the test body. Questions and dialogs
// block their caller, so their answers are queued before the call that opens them.
QApplication& app() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static. The application is created on first use and shared by the tests.
    static int argc = 1;
    static char name[] = "tav4pro_window_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

class FwUpdateFormTest : public testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
        // Set before a test creates its window, so that the settings come from the temporary
        // folder and not from the user's own file. The file itself appears only when a test writes
        // it.
        qputenv(platform::kIniEnvVar, QFile::encodeName(path("Velodat.INI")));
        // SecondRunReplacesTheFailedRunsLog builds the same patterns again to work out the
        // expected memory, so sizes and seeds must agree in both places.
        firmware_ = writeFile("fw.txt", test::firmwareText(test::pattern(70, 1), test::pattern(8, 2),
                                                          test::pattern(32, 3)));
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    QString writeFile(const QString& name, const std::string& text) {
        // Opening without the text flag keeps CR LF as given. An existing file is replaced, which
        // lets a test call portIs a second time.
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
        return path(name);
    }

    // COM1 of the settings is the given device path.
    void portIs(const std::string& device) {
        writeFile("Velodat.INI", "[OPTIONS]\nCOM=1\n[PORTS]\nCOM1=" + device + "\n");
    }

    static QStringList lines(const TFormFwUpdate& form) {
        return form.logBox()->toPlainText().split('\n');
    }

    // Processes events until the run has ended; false after limitMs.
    static bool waitForEnd(const TFormFwUpdate& form, int limitMs) {
        QElapsedTimer t;
        t.start();
        while (form.running() && !t.hasExpired(limitMs))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks the form again instead of the timer, so a run that ends in the last round still
        // counts as ended when the limit has just passed.
        return !form.running();
    }

    QTemporaryDir dir_;
    QString firmware_;
};

TEST_F(FwUpdateFormTest, DamagedFileBlocksTheStartAndLeavesTheDeviceAlone) {
    test::SimDevice sim(dir_.path().toStdString());
    portIs(sim.path());
    TFormFwUpdate form;
    // CODE1 is well formed and the fault lies in CODEn, where the x of 0x12 is not a hex digit.
    // Part of the file has therefore been read when the load fails.
    const QString damaged = writeFile("bad.txt", "@8000\r\n01 02\r\n@FC00\r\n0x12\r\n");
    EXPECT_EQ(form.load(damaged), 1);
    EXPECT_EQ(form.load(firmware_), 1) << "a failed load stays failed";
    EXPECT_EQ(lines(form).last(),
              "Fehler: Formatfehler in Zeile '0x12'  (Übertragung abgebrochen)!");
    // The click below must not add a single line to the log, so the count is taken first.
    const int before = int(lines(form).size());
    form.startButton()->click();
    EXPECT_FALSE(form.running());
    EXPECT_EQ(lines(form).size(), before);

    // The device was told nothing. A lone CR, which the monitor ignores, and closing the line
    // make the simulator end and report.
    PortChannel probe({platform::PortTable([&sim](int) { return sim.path(); }), {}, {}, {}});
    ASSERT_TRUE(probe.OpenCom("COM1:", 9600));
    const std::uint8_t cr = '\r';
    ASSERT_TRUE(probe.PutBuffer(&cr, 1));
    probe.Close();
    ASSERT_EQ(sim.finish(), 0);
    EXPECT_NE(sim.report().find("commands 0\n"), std::string::npos) << sim.report();
    // Comparing the whole memory with its initial state also catches a change that the command
    // count would not explain.
    EXPECT_EQ(sim.memory(), tav4pro::MonitorDevice::initialMemory());
}

TEST_F(FwUpdateFormTest, MissingFileIsLogged) {
    TFormFwUpdate form;
    EXPECT_EQ(form.load(path("none.txt")), 1);
    EXPECT_EQ(lines(form).last(), "Fehler: Datei '" + path("none.txt") +
                                      "' kann nicht geöffnet werden (Übertragung abgebrochen)!");
}

// A failed first run (no such port), then a successful second one whose log replaces the first.
TEST_F(FwUpdateFormTest, SecondRunReplacesTheFailedRunsLog) {
    // The path lies in the temporary folder and nothing creates it, so the run fails at opening
    // the port, before a device is involved.
    portIs(path("no-such-tty").toStdString());
    TFormFwUpdate form;
    ASSERT_EQ(form.load(firmware_), 0);
    // The length of this part is used below to cut the load's lines off the log, leaving those of
    // the run.
    const QStringList loaded = lines(form);
    EXPECT_EQ(loaded.last(), "------------");

    form.startButton()->click();
    // Checked before any events are processed: the buttons must be locked by the click itself, or
    // a second click could start another run.
    EXPECT_FALSE(form.startButton()->isEnabled());
    EXPECT_FALSE(form.closeButton()->isEnabled());
    ASSERT_TRUE(waitForEnd(form, 5000));
    QStringList first = lines(form).mid(loaded.size());
    ASSERT_EQ(first.size(), 7) << first.join('\n').toStdString();
    EXPECT_EQ(first[0], "Aktualisierung gestartet (1)");
    EXPECT_EQ(first[1], "Fehler beim Öffnen der Schnittstelle 'COM1:'");
    EXPECT_TRUE(first[2].startsWith("Die Schnittstelle COM1: (" + path("no-such-tty") +
                                    ") gibt es auf diesem Rechner nicht."))
        << first[2].toStdString();
    EXPECT_TRUE(first[3].startsWith("Aktualisierung der Firmware nach "));
    EXPECT_TRUE(first[3].endsWith(" Sekunden abgebrochen!"));
    EXPECT_EQ(first[4], "Fehlgeschlagen beim Schritt: Öffnen der Schnittstelle");
    EXPECT_EQ(first[5], "Die Firmware des Geräts ist unverändert.");
    EXPECT_TRUE(form.startButton()->isEnabled());
    EXPECT_TRUE(form.closeButton()->isEnabled());

    test::SimDevice sim(dir_.path().toStdString());
    // The settings change while the window stays open. The second run can reach the simulator only
    // if the port is looked up again.
    portIs(sim.path());
    form.startButton()->click();
    ASSERT_TRUE(waitForEnd(form, 30000));
    const QStringList all = lines(form);
    // Only the lines of the failed run are replaced; those of the load stay in front, and the run
    // counter goes on to 2.
    EXPECT_EQ(all.mid(0, loaded.size()), loaded);
    const QStringList second = all.mid(loaded.size());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.first(), "Aktualisierung gestartet (2)");
    EXPECT_EQ(second[1], "Schnittstelle 'COM1:' mit 9600:8N1 geöffnet");
    EXPECT_TRUE(second.last().endsWith(" Sekunden erfolgreich abgeschlossen!"))
        << all.join('\n').toStdString();
    ASSERT_EQ(sim.finish(), 0);
    tav4pro::FirmwareImage fw;
    fw[tav4pro::Segment::Code1] = test::pattern(70, 1);
    fw[tav4pro::Segment::CodeN] = test::pattern(8, 2);
    fw[tav4pro::Segment::CodeH] = test::pattern(32, 3);
    const auto want = test::memoryAfterUpdate(fw);
    const auto memory = sim.memory();
    // The sizes are compared first because std::equal with three iterators takes the second range
    // to be at least as long as the first.
    ASSERT_EQ(memory.size(), want.size());
    // Only addresses from 0x8000 up are compared, the range that holds the three firmware
    // segments.
    EXPECT_TRUE(std::equal(memory.begin() + 0x8000, memory.end(), want.begin() + 0x8000));
    EXPECT_NE(sim.report().find("early-bytes 0\n"), std::string::npos) << sim.report();
}

TEST_F(FwUpdateFormTest, LineDroppingMidRunEndsTheRunAsAborted) {
    // The number given with the fault decides where the run breaks. The lines expected below name
    // the writing of CODE1, so another number may need other texts.
    test::SimDevice sim(dir_.path().toStdString(), {"--fault", "drop", "--fault-after", "40"});
    portIs(sim.path());
    TFormFwUpdate form;
    ASSERT_EQ(form.load(firmware_), 0);
    QElapsedTimer t;
    t.start();
    form.startButton()->click();
    ASSERT_TRUE(waitForEnd(form, 15000));
    const QStringList all = lines(form);
    ASSERT_GE(all.size(), 5);
    // Lines are counted from the end, which keeps the checks independent of how many progress
    // lines came before the failure.
    EXPECT_EQ(all[all.size() - 5], "Fehler beim Schreiben im Segment 'CODE1'!");
    EXPECT_TRUE(all[all.size() - 4].endsWith(" Sekunden abgebrochen!"))
        << all.join('\n').toStdString();
    EXPECT_EQ(all[all.size() - 3],
              "Fehlgeschlagen beim Schritt: Schreiben des Programms (Segment CODE1)");
    EXPECT_EQ(all[all.size() - 2], "Das Gerät steht jetzt in seinem Bootloader.");
    EXPECT_TRUE(form.closeButton()->isEnabled());
    // Also in a box, which leaves the window usable.
    auto* box = form.findChild<QMessageBox*>("UpdateFailedBox");
    ASSERT_NE(box, nullptr);
    // The test got here without answering the box, so the box does not hold its caller in a loop
    // of its own.
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().startsWith("Die Aktualisierung ist fehlgeschlagen.\n\nFehlgeschlagen "
                                       "beim Schritt: Schreiben des Programms (Segment CODE1)\n"
                                       "Das Gerät steht jetzt in seinem Bootloader.\n"))
        << box->text().toStdString();
}

// Clicks the button named `answer` in the next question box that comes up; the box's text, once
// answered.
std::shared_ptr<QString> answerQuestion(const QString& answer) {
    // Handed to the caller at once but filled later by the timer, so both share ownership. It
    // stays empty until the button has been found.
    auto text = std::make_shared<QString>();
    // The timer has no parent and deletes itself only after it has clicked. Each call must
    // therefore be followed by a question that offers this button, or the timer goes on polling
    // and may answer a later box.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, text, answer] {
        // The timer fires inside the modal loop of the box, while the code that opened the box is
        // still waiting for the answer.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == answer) {
                *text = box->text();
                // The text is copied and the timer given up before the click, because the click
                // ends the question and the box may not outlive it.
                poll->deleteLater();
                b->click();
                return;
            }
    });
    poll->start();
    return text;
}

// Closing the window during a run asks first: "Weiter" lets the run go on, "Abbrechen" stops the
// worker and the window goes once it has ended. Deleting the window during a run neither hangs
// nor crashes.
TEST_F(FwUpdateFormTest, ClosingDuringARunAsksAndOnlyAbbrechenStopsIt) {
    {
        test::SimDevice sim(dir_.path().toStdString());
        portIs(sim.path());
        TFormFwUpdate form;
        ASSERT_EQ(form.load(firmware_), 0);
        form.show();
        form.startButton()->click();
        QElapsedTimer t;
        t.start();
        // Gives the run time to get under way. The check after it makes sure the run has not ended
        // yet, without which no question would be asked.
        while (!t.hasExpired(400))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(form.running());
        // Must come before close(), which does not return until the question is answered.
        const auto kept = answerQuestion("Weiter");
        form.close();
        EXPECT_TRUE(kept->startsWith("Die Aktualisierung läuft noch.")) << kept->toStdString();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.running()) << "only Abbrechen ends the run";
        const auto stopped = answerQuestion("Abbrechen");
        form.close();
        EXPECT_FALSE(stopped->isEmpty());
        // close() has returned, but the worker may still be busy: the window goes only after the
        // run has ended.
        EXPECT_TRUE(form.isVisible()) << "the window waits for the worker";
        ASSERT_TRUE(waitForEnd(form, 3000));
        // One more round of events, since the window may close only after running() has turned
        // false.
        QApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
        const QStringList all = lines(form);
        EXPECT_TRUE(all[all.size() - 4].endsWith(" Sekunden abgebrochen!"))
            << all.join('\n').toStdString();
        EXPECT_TRUE(all[all.size() - 3].startsWith("Abgebrochen beim Schritt: "));
    }
    {
        test::SimDevice sim(dir_.path().toStdString());
        portIs(sim.path());
        // Held by pointer so that the destructor can be started at a chosen moment and timed.
        auto form = std::make_unique<TFormFwUpdate>();
        ASSERT_EQ(form->load(firmware_), 0);
        form->startButton()->click();
        QElapsedTimer t;
        t.start();
        while (!t.hasExpired(300))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(form->running());
        // A worker that missed the stop would keep the destructor waiting for the whole update.
        t.restart();
        form.reset();
        EXPECT_LT(t.elapsed(), 3000);
    }
}

// The open dialog starts in the data folder, then where the user last took a firmware file from;
// F1 in the update window opens its own help page.
TEST_F(FwUpdateFormTest, MenuCommandOpensTheWindowWithTheChosenFileAndPort) {
    QDir(dir_.path()).mkpath("prog");
    QDir(dir_.path()).mkpath("data");
    QDir(dir_.path()).mkpath("fw");
    // The copy lies outside the data folder, so the second dialog can show whether the folder of
    // the last choice is remembered.
    QFile::copy(firmware_, path("fw/fw.txt"));
    writeFile("Velodat.INI", "[OPTIONS]\nCOM=7\n");
    shell::TMainForm main({path("Velodat.INI"), path("data"), path("prog")}, false);
    QString title, fileLine, folder, helpPage;
    // trigger() blocks while the dialogs are open, so the steps are queued beforehand. A timer of
    // 0 ms fires in the loop of the file dialog, and the one nested in it fires once the update
    // window is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        dialog->selectFile(path("fw/fw.txt"));
        // The update window comes next; start a run there (COM7 has no device) and close.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TFormFwUpdate*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            fileLine = lines(*form)[1];
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            // Sent straight to the window, so the test does not depend on which widget has the
            // keyboard focus.
            QApplication::sendEvent(form, &f1);
            if (auto* help = form->findChild<shell::THelpWindow*>("HelpWindow")) {
                helpPage = help->browser()->source().toString();
                help->close();
            }
            form->startButton()->click();
            ASSERT_TRUE(waitForEnd(*form, 5000));
            EXPECT_TRUE(lines(*form).contains("Fehler beim Öffnen der Schnittstelle 'COM7:'"));
            form->closeButton()->click();
        });
        // QFileDialog declares accept() protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    // Returns only after both windows have closed, so the variables captured by reference are
    // filled by the time they are checked.
    main.findChild<QAction*>("FileTAV4ProFwUpdate")->trigger();
    EXPECT_EQ(title, "Firmwaredaten aus Datei laden");
    EXPECT_EQ(folder, path("data"));
    EXPECT_EQ(fileLine, "Datei: '" + path("fw/fw.txt") + "'");
    EXPECT_EQ(helpPage, "tav4pro-aktualisieren.html");

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        folder = dialog->directory().absolutePath();
        // Cancelling is enough here: the folder has been read and no update window needs to
        // follow.
        dialog->reject();
    });
    main.findChild<QAction*>("FileTAV4ProFwUpdate")->trigger();
    EXPECT_EQ(folder, path("fw"));
}

} // namespace
} // namespace vd::device
