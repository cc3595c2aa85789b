// "Verbinden" end to end: velodat-sim serves a TAV5 memory on a pseudo-terminal, the main window
// runs its connect flow through the real libZirkoImport.so, the device memory window lists the
// tours and a double click opens one. Also: a lost byte (retried), the cable pulled, raw-data
// files opened by content, and the backup copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include "demo_image.h"
#include "device/ui/tav_data_win.h"
#include "platform/ini.h"
#include "shell/ui/device_dlg.h"
#include "shell/ui/main_form.h"
#include "support/sim_process.h"
#include "support/test_ports.h"
#include "test_support.h"
#include "views/child_tour.h"

namespace vd::device::test {
namespace {

namespace fs = std::filesystem;
using vd::test::SimProcess;
// Goes both to the simulator and into the settings file, so the two ends of the line agree on the
// speed.
constexpr int kBaud = 460800;

// Reads the file as raw bytes; one that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets its own temporary folder with a settings file and a TAV5 image to serve. Messages
// of the main window end up in shown_ and are answered with answer_, so a test sets the answer
// before the step that asks. settings() has to run before the form connects, because the port is
// looked up in that file.
class Connect : public testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        fs::create_directories(root_ / "data");
        // The main window names its settings file to the reader library, which finds the port
        // table there.
        ini_ = root_ / "Velodat.INI";
        image_ = writeRawFile(root_ / "device.dat", demoTav5Image());
    }
    // Closing the form can still ask about unsaved data, and the sink then uses shown_ and
    // answer_. Both are declared after form_ and would be destroyed before it, so the form must go
    // here, while they still exist.
    void TearDown() override { form_.reset(); }

    // Replaces the whole file; the temporary stream closes at the end of the statement, so the
    // content is on disk when the call returns. The extra text lands in the [OPTIONS] section and
    // must end with a newline, or it would run into the next heading.
    void settings(const std::string& port, int mode, const char* extra = "") {
        std::ofstream(ini_) << "[OPTIONS]\nCOM=1\nFLAGS=2147483649\nBACKUP=backup.dat\n"
                            << extra << "[DEVICE]\nTSET=1\nMODE=" << mode << "\nBaud=" << kBaud
                            << "\n[PORTS]\nCOM1=" << port << "\n";
    }

    // Creates a new main window on each call and drops the previous one along with its child
    // windows. Tests that need the open windows to survive use form_ directly.
    shell::TMainForm& form() {
        form_ = std::make_unique<shell::TMainForm>(
            shell::TMainForm::Places{QString::fromStdString(ini_.string()),
                                     QString::fromStdString((root_ / "data").string()),
                                     VELODAT_BIN_DIR},
            false);
        // The sink reads answer_ when a question comes up, not when it is installed, so a test can
        // change the answer between two steps on the same form.
        form_->setMessageSink([this](QMessageBox::Icon icon, const QString& caption,
                                     const QString& text, QMessageBox::StandardButtons buttons) {
            shown_.push_back({icon, caption, text, buttons});
            return answer_;
        });
        form_->show();
        return *form_;
    }

    // Picks the device windows out of all child windows by their type; tours() does the same for
    // tour windows. Both need an existing form.
    QList<TTAVDataWin*> devices() const {
        QList<TTAVDataWin*> out;
        for (QMdiSubWindow* sub : form_->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<TTAVDataWin*>(sub->widget()))
                out << w;
        return out;
    }
    QList<views::TChildTour*> tours() const {
        QList<views::TChildTour*> out;
        for (QMdiSubWindow* sub : form_->mdiArea()->subWindowList())
            if (auto* t = qobject_cast<views::TChildTour*>(sub->widget()))
                out << t;
        return out;
    }
    QString connectDat() const {
        return QString::fromStdString((root_ / "data/connect.dat").string());
    }

    // Downloads from a fresh simulator; returns the device window.
    TTAVDataWin* downloadOnce(const std::string& fault = {}) {
        // The simulator ends with this function, so what the returned window shows afterwards
        // comes from the downloaded data and not from the line.
        SimProcess sim(VELODAT_BIN_DIR "/velodat-sim", "tav5", image_.string(), kBaud, fault);
        EXPECT_FALSE(sim.path().empty());
        // The pseudo-terminal's path is known only once the simulator runs, so the settings are
        // written after it has started and before the form is created.
        settings(sim.path(), 0);
        form().FileConnect();
        return devices().isEmpty() ? nullptr : devices().first();
    }

    QTemporaryDir dir_;
    fs::path root_, ini_, image_;
    std::unique_ptr<shell::TMainForm> form_;
    std::vector<Shown> shown_;
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;
};

TEST_F(Connect, DownloadListsTheToursAndADoubleClickOpensOne) {
    // The second round loses a byte on the line and must end exactly like the clean one, without a
    // message.
    for (const char* fault : {"", "lost"}) {
        SCOPED_TRACE(fault);
        TTAVDataWin* w = downloadOnce(fault);
        ASSERT_TRUE(w) << (shown_.empty() ? QString() : shown_.back().text).toStdString();
        EXPECT_TRUE(shown_.empty());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->FileName(), connectDat());
        EXPECT_EQ(w->windowTitle(), "Rohdaten - " + connectDat());
        ASSERT_EQ(w->grid()->rowCount(), int(kDemoRides.size()));
        EXPECT_EQ(w->grid()->item(2, TTAVDataWin::colTime)->text(), "08:15");
        EXPECT_EQ(w->findChild<QLabel*>("stBike1Time")->text(), "306:46:10");
        // The image as served; the backup copy is the same file, the window's name unchanged.
        device::RawData served, got;
        // The strings returned by readAll live until the end of the full expression, so the span
        // stays valid while readRawData copies out the image.
        ASSERT_EQ(
            readRawData(std::span(reinterpret_cast<const std::uint8_t*>(readAll(image_).data()),
                                  readAll(image_).size()),
                        served),
            Status::Ok);
        EXPECT_EQ(w->image().bytes, served.image);
        EXPECT_EQ(readAll(root_ / "data/backup.dat"), readAll(root_ / "data/connect.dat"));

        // The double click handler opens the selected row, so the selection comes first; row 2
        // counts from 0 and is therefore Tour3.
        w->grid()->selectRow(2);
        w->sgDataDblClick();
        ASSERT_EQ(tours().size(), 1);
        views::TChildTour* t = tours().first();
        EXPECT_EQ(t->caption(), "Tour3 - " + connectDat());
        EXPECT_FALSE(t->data().Saved);
        EXPECT_GT(t->data().Slots[0].Samples.size(), 1000u);
        EXPECT_EQ(form_->mdiArea()->currentSubWindow()->widget(), t);

        // Must be set before the form closes, since closing asks about the unsaved tour and raw
        // data. Afterwards the default answer is restored for the next round.
        answer_ = QMessageBox::No; // neither the tour nor the raw data are kept
        form_.reset();
        answer_ = QMessageBox::Yes;
        shown_.clear();
    }
}

TEST_F(Connect, PulledCableLeavesTheOpenWindowsAsTheyWere) {
    TTAVDataWin* w = downloadOnce();
    ASSERT_TRUE(w);
    w->grid()->selectRow(0);
    w->sgDataDblClick();
    const QString title = w->windowTitle();
    // A copy, so the comparison after the failed transfer is against the old bytes and not against
    // the window itself.
    const auto image = w->image().bytes;
    // The first download left this backup; with it removed, a file found at the end could only
    // come from the failed transfer.
    fs::remove(root_ / "data/backup.dat");

    SimProcess sim(VELODAT_BIN_DIR "/velodat-sim", "tav5", image_.string(), kBaud, "disconnect");
    settings(sim.path(), 0);
    // The window holds data: the question first, then the failure.
    form_->FileConnect();
    // The default answer Yes lets the transfer go ahead after the question, which is why the
    // failure follows as a second message.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(shown_[0].text.startsWith("Es sind bereits Daten geladen."));
    EXPECT_EQ(shown_[1].caption, "Achtung");
    EXPECT_TRUE(shown_[1].text.startsWith("Es wurden keine Daten vom Gerät übertragen."));
    ASSERT_EQ(devices().size(), 1);
    EXPECT_EQ(devices().first(), w);
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_EQ(w->image().bytes, image);
    EXPECT_EQ(tours().size(), 1);
    EXPECT_FALSE(fs::exists(root_ / "data/backup.dat"));

    answer_ = QMessageBox::No;
    form_.reset();
}

TEST_F(Connect, FailedFirstDownloadOpensNoWindow) {
    // The device stops answering; a TAV4-family choice against a TAV5 fails at once.
    struct Case {
        int mode;
        const char* fault;
    };
    // MODE 0 is the setting with which the other tests download from the TAV5; MODE 1 picks the
    // other family, so no line fault is needed to make it fail.
    for (const Case& c : {Case{0, "stall"}, Case{1, ""}}) {
        SCOPED_TRACE(c.mode);
        SimProcess sim(VELODAT_BIN_DIR "/velodat-sim", "tav5", image_.string(), kBaud, c.fault);
        settings(sim.path(), c.mode);
        shown_.clear();
        form().FileConnect();
        EXPECT_TRUE(form_->mdiArea()->subWindowList().isEmpty());
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_TRUE(shown_[0].text.startsWith("Es wurden keine Daten"));
        EXPECT_FALSE(fs::exists(root_ / "data/connect.dat"));
    }
}

TEST_F(Connect, DeviceDialogChoosesTheTav5) {
    SimProcess sim(VELODAT_BIN_DIR "/velodat-sim", "tav5", image_.string(), kBaud);
    settings(sim.path(), 3);
    shell::TMainForm& f = form();
    // FileConnect blocks in the modal dialog, so the choice is queued beforehand. The timer fires
    // once the dialog's own event loop runs, finds it as the active modal widget, selects TAV5 and
    // accepts.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<shell::TDeviceDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        for (auto* radio : d->findChildren<QRadioButton*>())
            if (radio->text() == "TAV5")
                radio->setChecked(true);
        d->accept();
    });
    f.FileConnect();
    EXPECT_EQ(f.settings().AskDevice, 1);
    ASSERT_EQ(devices().size(), 1);
    EXPECT_EQ(devices().first()->grid()->rowCount(), int(kDemoRides.size()));
    // For the close in TearDown, which would otherwise be answered with Yes.
    answer_ = QMessageBox::No;
}

TEST_F(Connect, MissingReaderLibrary) {
    settings("/dev/null", 0);
    // Built by hand instead of through form(), because the third place, the folder searched for
    // the reader library, has to be one without it.
    form_ = std::make_unique<shell::TMainForm>(
        shell::TMainForm::Places{QString::fromStdString(ini_.string()),
                                 QString::fromStdString((root_ / "data").string()),
                                 QString::fromStdString(root_.string())},
        false);
    form_->setMessageSink([this](QMessageBox::Icon icon, const QString& caption,
                                 const QString& text, QMessageBox::StandardButtons b) {
        shown_.push_back({icon, caption, text, b});
        return QMessageBox::Ok;
    });
    form_->FileConnect();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "DLL Load Error");
    EXPECT_EQ(shown_[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(form_->mdiArea()->subWindowList().isEmpty());
}

TEST_F(Connect, RawFilesOpenByContentInTheOneDeviceWindow) {
    settings("/dev/null", 0, "RAWFILE=1\n");
    shell::TMainForm& f = form();
    // "AFRO" after 100 bytes of something else.
    const std::string raw = std::string(100, 'x') + writeRawData(demoTav5Image(), RawLayout::Tav5);
    std::ofstream(root_ / "shifted.dat", std::ios::binary) << raw;
    const QString shifted = QString::fromStdString((root_ / "shifted.dat").string());
    const QString other =
        QString::fromStdString(writeRawFile(root_ / "other.dat", demoTav5Image(true)).string());

    f.OpenByContent(shifted, {}, -1);
    ASSERT_EQ(devices().size(), 1);
    TTAVDataWin* w = devices().first();
    EXPECT_EQ(w->FileName(), shifted);
    EXPECT_TRUE(shown_.empty());

    // Yes comes last because it replaces the data: No and Cancel expect the window to still hold
    // the first file.
    for (auto answer : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Yes}) {
        shown_.clear();
        answer_ = answer;
        f.OpenByContent(other, {}, -1);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].text, "Es sind bereits Daten geladen. Diese Daten werden nach dem\n"
                                  "Vorgang gelöscht.\nMöchten Sie den Vorgang fortsetzen?");
        EXPECT_EQ(w->FileName(), answer == QMessageBox::Yes ? other : shifted);
    }
    ASSERT_EQ(devices().size(), 1);

    // A damaged raw file opens nothing; the window stays.
    std::string bad = raw;
    // One flipped bit, 200 bytes into the raw data behind the 100 filler bytes, is enough to have
    // the file refused.
    bad[300] ^= 1;
    std::ofstream(root_ / "bad.dat", std::ios::binary) << bad;
    // With Yes as the answer, a question about loaded data cannot be what stops the file; the
    // window keeps its name because of the damage.
    answer_ = QMessageBox::Yes;
    f.OpenByContent(QString::fromStdString((root_ / "bad.dat").string()), {}, -1);
    EXPECT_EQ(w->FileName(), other);

    // Units changed in the options: the window refreshes.
    f.units().SetDistUnit(1);
    // Changing the unit alone does not reach the window in this test; the signal is what makes it
    // redraw its labels.
    emit f.optionsChanged(true, false);
    EXPECT_EQ(w->findChild<QLabel*>("lbDist")->text(), "Kilometerstand [mi]:");
}

TEST_F(Connect, SaveAndMenusForADeviceWindow) {
    settings("/dev/null", 0, "RAWFILE=1\n");
    shell::TMainForm& f = form();
    f.OpenByContent(QString::fromStdString(image_.string()), {}, -1);
    ASSERT_EQ(devices().size(), 1);
    f.mdiArea()->setActiveSubWindow(f.mdiArea()->subWindowList().first());
    // The actions are enabled according to the active window, so the update follows the
    // activation.
    f.idleUpdate();
    for (const char* item : {"FileSaveItem", "FileSaveAsItem", "FilePrintItem"})
        EXPECT_TRUE(f.findChild<QAction*>(item)->isEnabled()) << item;
    // Save writes under the window's own name.
    fs::remove(image_);
    // The file was deleted just before, so finding it again shows that saving wrote it, under the
    // name it was opened with.
    f.FileSave();
    EXPECT_TRUE(fs::exists(image_));
}

// Runs one connect per cause and checks the single message: a fixed first line, then a second line
// with the cause. Cases without a port get a simulator with the given fault; the others name a
// path that cannot be used.
TEST_F(Connect, FailureMessageNamesThePortAndTheCause) {
    // A port held by another program (its lock is taken), one the user may not open.
    const vd::test::Pty held, refusing;
    // LOCK_NB makes the call return at once if the lock is taken, instead of hanging the test. The
    // lock lasts as long as the descriptor is open, so held has to outlive the loop.
    ASSERT_EQ(::flock(held.slave, LOCK_EX | LOCK_NB), 0);
    // Empty if no such path can be had, in which case the loop skips this case. The table stores
    // bare pointers into this string and held.path, so both must stay alive and unchanged.
    const std::string denied = vd::test::unopenablePath(refusing);
    struct Case {
        const char* what;
        const char* port; // empty: the simulator's line
        const char* fault;
        int mode;
        const char* cause;
    };
    const Case cases[] = {
        {"absent", "/nonexistent/ttyVD", "", 0,
         "Die Schnittstelle COM1: (/nonexistent/ttyVD) gibt es auf diesem Rechner nicht."},
        {"held", held.path.c_str(), "", 0, "wird von einem anderen Programm benutzt."},
        {"no permission", denied.c_str(), "", 0, "Gruppe „dialout“"},
        {"silent", "", "stall", 0, "antwortet nicht."},
        {"dropped", "", "disconnect", 0, "ist während der Übertragung abgebrochen."},
        {"wrong family", "", "", 1, "gehört nicht zur gewählten Geräteart."},
        {"folder", "", "", 0, "„connect.dat“ konnte im Datenordner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "no permission" && denied.empty())
            continue; // nothing here refuses an open for lack of rights
        // Empty for cases with their own port. Being local to the round, a simulator ends before
        // the next one starts.
        std::optional<SimProcess> sim;
        if (!*c.port)
            sim.emplace(VELODAT_BIN_DIR "/velodat-sim", "tav5", image_.string(), kBaud, c.fault);
        const std::string port = sim ? sim->path() : c.port;
        settings(port, c.mode);
        // A folder in the way of the download file: writing it fails, even for root.
        if (std::string(c.what) == "folder")
            fs::create_directories(root_ / "data/connect.dat");
        shown_.clear();
        form().FileConnect();
        // Clears the folder put in the way as well as any file from the round, before the
        // assertions, which may leave the test early.
        fs::remove_all(root_ / "data/connect.dat");
        ASSERT_EQ(shown_.size(), 1u);
        const QStringList lines = shown_[0].text.split('\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], "Es wurden keine Daten vom Gerät übertragen.");
        EXPECT_TRUE(lines[1].contains(QString::fromUtf8(c.cause))) << lines[1].toStdString();
        // The folder case fails after the transfer, while storing the file, so its message speaks
        // of the data folder and is not checked for the port.
        if (std::string(c.what) != "folder") {
            EXPECT_TRUE(lines[1].contains(QString::fromStdString("COM1: (" + port + ")")))
                << lines[1].toStdString();
        }
        EXPECT_TRUE(form_->mdiArea()->subWindowList().isEmpty());
    }
}

} // namespace
} // namespace vd::device::test
