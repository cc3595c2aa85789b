// The port probe and the interface dialog over pseudo-terminals: a free port, one held by another
// program, one the user may not open, and the rest absent.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "device/ui/com_checker.h"
#include "device/ui/interface_dlg.h"
#include "shell/ui/main_form.h"
#include "shell/ui/options_dlg.h"
#include "support/test_ports.h"

namespace vd::device {
namespace {

using test::Pty;
using test::unopenablePath;

QApplication& app() {
    static int argc = 1;
    static char name[] = "com_probe_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// Port numbers to paths; every other number is absent.
platform::PortTable tableOf(std::map<int, std::string> paths) {
    // The lambda owns the map, so the table stays usable after tableOf has returned. An unlisted
    // number yields a path that does not exist, so opening it fails and the probe reports the port
    // as absent.
    return platform::PortTable([paths = std::move(paths)](int port) {
        const auto it = paths.find(port);
        return it != paths.end() ? it->second : std::string("/nonexistent/ttyVD");
    });
}

// Records the probe's notifications; at the end of the scan it reads the checker's tables, as the
// dialog does.
class Recorder : public QObject {
public:
    struct Note {
        int message, wParam, lParam;
    };
    // Takes the probe's two event types and leaves the rest to QObject; the cast to TPortMessage
    // is valid only after that type check. The tables are read inside the handler, because they
    // must already be complete when the end message arrives, not some time later.
    bool event(QEvent* e) override {
        const int type = int(e->type());
        if (type != kMsgPortProbed && type != kMsgScanFinished)
            return QObject::event(e);
        const auto* m = static_cast<TPortMessage*>(e);
        notes.push_back({type, m->wParam(), m->lParam()});
        if (type == kMsgScanFinished && checker) {
            stepsAtEnd = checker->StepsDone();
            for (int i = 0; i < platform::kPortCount; ++i)
                present.push_back(checker->PortStatus(i));
        }
        return true;
    }
    // Looks at the last note alone, so a probe message arriving after the end message would make
    // this false again.
    bool finished() const { return !notes.empty() && notes.back().message == kMsgScanFinished; }
    // The statuses sent for one port index, in order.
    std::vector<int> statuses(int index) const {
        std::vector<int> out;
        for (const Note& n : notes)
            if (n.message == kMsgPortProbed && n.wParam == index)
                out.push_back(n.lParam);
        return out;
    }

    TMyComChecker* checker = nullptr;
    std::vector<Note> notes;
    std::vector<bool> present;
    int stepsAtEnd = -1;
};

class ComProbe : public testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_FALSE(free_.path.empty());
        ASSERT_FALSE(held_.path.empty());
        // Plays the other program. The lock belongs to this open file description, so it also
        // conflicts with a lock tried through a separate open in the same process. O_NOCTTY keeps
        // the terminal from becoming the controlling one, and LOCK_NB lets a taken lock fail at
        // once instead of hanging the test.
        holder_ = ::open(held_.path.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(holder_, 0);
        ASSERT_EQ(::flock(holder_, LOCK_EX | LOCK_NB), 0);
        denied_ = unopenablePath(deniedPty_);
    }
    // Closing the descriptor releases the lock too. This also runs when SetUp stopped early; with
    // holder_ still -1, close merely returns an error.
    void TearDown() override { ::close(holder_); }

    // COM2 free, COM5 held by another program, COM10 without permission (when this machine can
    // make one).
    platform::PortTable table() const {
        // The keys are COM numbers counted from 1, while the checker and its messages use indexes
        // from 0: COM2 is index 1, COM5 index 4 and COM10 index 9.
        std::map<int, std::string> paths{{2, free_.path}, {5, held_.path}};
        if (!denied_.empty())
            paths[10] = denied_;
        return tableOf(paths);
    }

    Pty free_, held_, deniedPty_;
    int holder_ = -1;
    std::string denied_;
};

TEST_F(ComProbe, ScanVisitsEveryPortOnceAndReportsFreeHeldAndAbsent) {
    Recorder window;
    TMyComChecker checker(&window, table());
    window.checker = &checker;
    ASSERT_TRUE(checker.Start());
    EXPECT_FALSE(checker.Start()) << "one scan at a time";
    // Waiting runs the event loop, which is what delivers the worker's notifications to window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.finished(); }, 10'000));

    EXPECT_EQ(window.stepsAtEnd, 30);
    EXPECT_EQ(window.statuses(1), (std::vector<int>{kProbeOpening, kProbeOpened, kProbeClosed}));
    EXPECT_EQ(window.statuses(4), (std::vector<int>{kProbeOpening, kProbeInUse}));
    EXPECT_EQ(window.statuses(0), (std::vector<int>{kProbeOpening, kProbeAbsent}));
    EXPECT_EQ(window.statuses(29), (std::vector<int>{kProbeOpening, kProbeAbsent}));
    // Ports in order COM1..COM30, each closed before the next is tried.
    int lastIndex = -1;
    // Starting from -1, each opening note must carry the next index, so ending at 29 proves thirty
    // ports tried in order, without a gap or a repeat.
    for (const auto& n : window.notes)
        if (n.message == kMsgPortProbed && n.lParam == kProbeOpening) {
            EXPECT_EQ(n.wParam, lastIndex + 1);
            lastIndex = n.wParam;
        }
    EXPECT_EQ(lastIndex, 29);
    EXPECT_EQ(std::count_if(window.notes.begin(), window.notes.end(),
                            [](const auto& n) { return n.message == kMsgScanFinished; }),
              1);

    // Up to the range checks, busy enters each call with the opposite of the expected result, so a
    // call that did not write it would be noticed. An absent port resets it to false; an index out
    // of range leaves it untouched.
    bool busy = true;
    EXPECT_TRUE(checker.PortStatus(1, &busy));
    EXPECT_FALSE(busy);
    EXPECT_TRUE(checker.PortStatus(4, &busy));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(checker.NoPermission(4));
    EXPECT_FALSE(checker.PortStatus(2, &busy));
    EXPECT_FALSE(busy);
    busy = true;
    EXPECT_FALSE(checker.PortStatus(30, &busy));
    EXPECT_FALSE(checker.PortStatus(-1, &busy));
    EXPECT_TRUE(busy) << "left alone outside 0..29";
    ASSERT_EQ(window.present.size(), 30u);
    EXPECT_TRUE(window.present[1] && window.present[4]);
    EXPECT_FALSE(checker.IsOpen());

    if (denied_.empty())
        GTEST_SKIP() << "no path here refuses an open for lack of rights";
    // A port without permission sends the same status as a held one. NoPermission tells them
    // apart: true here, false for index 4 above.
    EXPECT_EQ(window.statuses(9), (std::vector<int>{kProbeOpening, kProbeInUse}));
    EXPECT_TRUE(checker.PortStatus(9, &busy));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(checker.NoPermission(9));
}

TEST_F(ComProbe, WithoutPortsEveryPortIsAbsentAndTheEndStillArrives) {
    Recorder window;
    TMyComChecker checker(&window, tableOf({}));
    window.checker = &checker;
    ASSERT_TRUE(checker.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.finished(); }, 10'000));
    for (int i = 0; i < platform::kPortCount; ++i) {
        EXPECT_EQ(window.statuses(i), (std::vector<int>{kProbeOpening, kProbeAbsent}));
        EXPECT_FALSE(window.present[std::size_t(i)]);
    }
}

TEST_F(ComProbe, DestroyingTheCheckerMidScanDoesNotWaitForTheWindow) {
    // The window's thread never runs its event loop here: the worker's first notification can
    // never be handled, and destroying the checker must still end the worker. What it had
    // posted is not delivered afterwards (the tables are gone).
    Recorder window;
    auto checker = std::make_unique<TMyComChecker>(&window, table());
    ASSERT_TRUE(checker->Start());
    // Gives the worker time to start and post, while this thread handles no events.
    QThread::msleep(20);
    checker.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.notes.empty());
}

// The rows of the dialog as "port|status|remark".
QStringList rows(const TInterfaceDlg& d) {
    const auto* list = d.findChild<QListWidget*>("lbPorts");
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        out << list->item(r)->text() + "|" + d.StatusText(r) + "|" + d.RemarkText(r);
    return out;
}

// Cable rows come first, then the present ports in rising order; absent ports get no row. The
// number in "USB Device 3" is the place in the description list, so leaving out "Some Modem" makes
// the numbering jump from 1 to 3. Both cable rows yield the same kUsbCablePort.
TEST_F(ComProbe, DialogListsCablesAndPortsAndPreselectsTheConfiguredOne) {
    TInterfaceDlg dialog(nullptr, table(), [] {
        return std::vector<std::string>{"FT232R USB UART", "Some Modem", "ZIRKOSPORT"};
    });
    // Set before the scan has filled the list, so the dialog has to remember 5 and select its row
    // later.
    dialog.SetPort(5);
    auto* list = dialog.findChild<QListWidget*>("lbPorts");
    EXPECT_EQ(list->count(), 0) << "empty until the scan ends";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ScanFinished(); }, 10'000));

    QStringList expected{
        "USB Device 1|-|FT232R USB UART",
        "USB Device 3|-|ZIRKOSPORT",
        QString::fromStdString("COM2:|frei|" + free_.path),
        QString::fromStdString("COM5:|belegt|" + held_.path),
    };
    if (!denied_.empty())
        expected << QString::fromStdString("COM10:|belegt|" + denied_ +
                                           ": keine Berechtigung (Gruppe dialout)");
    EXPECT_EQ(rows(dialog), expected);
    EXPECT_EQ(list->currentItem()->text(), "COM5:");
    EXPECT_EQ(dialog.ComPort(), 5) << "a held port may still be picked";
    list->setCurrentRow(1);
    EXPECT_EQ(dialog.ComPort(), platform::kUsbCablePort);
    list->setCurrentRow(0);
    EXPECT_EQ(dialog.ComPort(), platform::kUsbCablePort);
    list->setCurrentRow(2);
    EXPECT_EQ(dialog.ComPort(), 2);
    EXPECT_EQ(dialog.windowTitle(), "Schnittstelle");
}

// The status column speaks the interface's language, as the rest of the dialog does.
TEST_F(ComProbe, DialogStatusColumnInTheInterfacesLanguage) {
    const struct {
        const char* language;
        const char* free;
        const char* held;
    } cases[] = {{"en", "free", "in use"}, {"fr", "libre", "occupé"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString("velodat_") + c.language,
                                    VELODAT_BIN_DIR "/translations"));
        QCoreApplication::installTranslator(&translator);
        // Uses a table without the denied port, so the list has the same two rows whether or not
        // the machine can make one.
        TInterfaceDlg dialog(nullptr, tableOf({{2, free_.path}, {5, held_.path}}), {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ScanFinished(); }, 10'000));
        // Removed before the rows are read, so the words must have been fixed while the translator
        // was installed. This also keeps one language out of the next case.
        QCoreApplication::removeTranslator(&translator);
        EXPECT_EQ(rows(dialog),
                  QStringList({QString::fromStdString("COM2:|" + std::string(c.free) + "|" +
                                                      free_.path),
                               QString::fromStdString("COM5:|" + std::string(c.held) + "|" +
                                                      held_.path)}));
    }
}

// Without a cable found there is no row for the configured choice, so the first port is selected
// and ComPort() becomes 2.
TEST_F(ComProbe, DialogWithTheCableConfiguredPreselectsTheFirstRow) {
    TInterfaceDlg dialog(nullptr, table(), {});
    dialog.SetPort(platform::kUsbCablePort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ScanFinished(); }, 10'000));
    auto* list = dialog.findChild<QListWidget*>("lbPorts");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dialog.ComPort(), 2);
}

// With no row to select, ComPort() still returns the number given to SetPort, so an empty scan
// does not lose the setting.
TEST_F(ComProbe, EmptyDialogKeepsTheConfiguredPort) {
    TInterfaceDlg dialog(nullptr, tableOf({}), {});
    dialog.SetPort(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ScanFinished(); }, 10'000));
    EXPECT_EQ(dialog.findChild<QListWidget*>("lbPorts")->count(), 0);
    EXPECT_EQ(dialog.ComPort(), 7);
}

// Has no expectation of its own: it passes if destroying the dialog before its scan has ended
// neither hangs nor crashes.
TEST_F(ComProbe, ClosingTheDialogBeforeTheScanEndsIsClean) {
    auto dialog = std::make_unique<TInterfaceDlg>(nullptr, table(), TInterfaceDlg::UsbDescriptions{});
    dialog.reset();
    QCoreApplication::processEvents();
}

// The main window's command and the options dialog store the picked port as the "COM" setting.
class InterfaceCommand : public ComProbe {
protected:
    void SetUp() override {
        ComProbe::SetUp();
        ASSERT_TRUE(dir_.isValid());
        QFile ini(dir_.filePath("Velodat.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Every port is set, so that the machine's own serial ports stay out of the list.
        QByteArray text("[OPTIONS]\nCOM=1\nTSET=1\n[PORTS]\n");
        // Writes one line per port, such as COM2= followed by the free terminal's path. The COM=1
        // above names an absent port, so a setting of 2 or 5 later on has to come from the dialog.
        for (int n = 1; n <= platform::kPortCount; ++n)
            text += "COM" + QByteArray::number(n) + "=" +
                    QByteArray::fromStdString(n == 2   ? free_.path
                                              : n == 5 ? held_.path
                                                       : "/nonexistent/ttyVD") +
                    "\n";
        ini.write(text);
    }
    // Picks row on the interface dialog once its list is filled, then presses OK.
    static void pickOnDialog(int row) {
        // The command that opens the dialog blocks in the dialog's own event loop, so the pick is
        // queued beforehand and the zero timer fires once that loop runs. row is captured by value
        // because this function has returned by then.
        QTimer::singleShot(0, [row] {
            auto* d = qobject_cast<TInterfaceDlg*>(QApplication::activeModalWidget());
            if (!d)
                return;
            EXPECT_TRUE(QTest::qWaitFor([d] { return d->ScanFinished(); }, 10'000));
            d->findChild<QListWidget*>("lbPorts")->setCurrentRow(row);
            d->accept();
        });
    }
    QTemporaryDir dir_;
};

TEST_F(InterfaceCommand, MenuCommandStoresThePickedPort) {
    shell::TMainForm form(shell::TMainForm::Places{dir_.filePath("Velodat.INI"), dir_.path(),
                                                   dir_.path()},
                          false);
    // Has to be queued before trigger(), which does not return until the dialog is closed. Row 1
    // is COM5, the second present port.
    pickOnDialog(1);
    form.findChild<QAction*>("SetInterfaceItem")->trigger();
    EXPECT_EQ(form.settings().ComPort, 5);
}

// The pick shows in the options dialog's label at once but reaches the settings only through OK.
// Cancel is tried first, while the setting is still 1; in the other order 2 would already be
// stored and the cancelled round would prove nothing.
TEST_F(InterfaceCommand, OptionsDialogTakesThePortOverOnlyOnOk) {
    shell::TMainForm form(shell::TMainForm::Places{dir_.filePath("Velodat.INI"), dir_.path(),
                                                   dir_.path()},
                          false);
    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            auto* options = qobject_cast<shell::TOptionsDlg*>(QApplication::activeModalWidget());
            if (!options)
                return;
            // A second level of the same technique: this timer fires in the interface dialog
            // opened by click(), while the options dialog is still open beneath it.
            pickOnDialog(0);
            options->findChild<QPushButton*>("btnInterface")->click();
            EXPECT_EQ(options->findChild<QLabel*>("lblPort")->text(), "COM2:");
            ok ? options->accept() : options->reject();
        });
        form.findChild<QAction*>("SetOptionenItem")->trigger();
        EXPECT_EQ(form.settings().ComPort, ok ? 2 : 1);
    }
}

} // namespace
} // namespace vd::device
