// The flasher window end to end: the main window's "TAV5 Firmware aktualisieren..." loads the
// library by name, the user picks a firmware file, tests the connection and flashes a simulated
// TAV5 on a pseudo-terminal; and the library called by name in English over the USB cable.
//
// With VELODAT_HOLD_WINDOW_MS set, each window stays up that long after its run (for
// screenshots under a real X server).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "fake_cable.h"
#include "firmware_text.h"
#include "platform/library.h"
#include "platform/library_exports.h"
#include "shell/ui/main_form.h"
#include "support/sim_process.h"
#include "tav5flash/core/firmware_file.h"

namespace vd::tav5flash {
namespace {

const char* const kSim = VELODAT_BIN_DIR "/velodat-sim";
const QString kFirmware = QStringLiteral(VELODAT_TEST_DATA "/tav5flash/two_sections.TiHez");

QApplication& app() {
    static int argc = 1;
    static char name[] = "test_tav5flash_window";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// What the window showed when its script was done.
struct Seen {
    QString log;
    QString panels[4];
    QString start, test, hint1, history;
    bool startEnabled = false;
    int meter = -1;
    QStringList boxes;
};

// Plays the user: picks `file` in the open dialog (cancels it when empty), then runs `act` on
// the window until it returns true, notes what the window shows and presses Exit. Message boxes
// are noted and closed.
class User : public QObject {
public:
    using Act = std::function<bool(QWidget* window, int& stage)>;

    User(QString file, Act act) : file_(std::move(file)), act_(std::move(act)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
        hold_ = qEnvironmentVariableIntValue("VELODAT_HOLD_WINDOW_MS");
    }
    Seen seen;
    bool done = false;

private:
    void tick() {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            seen.boxes << box->text();
            box->accept();
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            if (file_.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(file_);
                static_cast<QDialog*>(dialog)->accept();
            }
            return;
        }
        if (!w || w->objectName() != "TFTav5Update" || done)
            return;
        if (!act_(w, stage_))
            return;
        done = true;
        note(w);
        QTimer::singleShot(hold_, w, [w] { w->findChild<QPushButton*>("btnExit")->click(); });
    }

    void note(QWidget* w) {
        seen.log = w->findChild<QPlainTextEdit*>("memLog")->toPlainText();
        for (int i = 0; i < 4; ++i)
            seen.panels[i] = w->findChild<QLabel*>(QStringLiteral("pnlStatus%1").arg(i))->text();
        auto* start = w->findChild<QPushButton*>("btnStartUpdate");
        seen.start = start->text();
        seen.startEnabled = start->isEnabled();
        seen.test = w->findChild<QPushButton*>("btnTestConnection")->text();
        seen.hint1 = w->findChild<QLabel*>("lbHint1")->text();
        seen.history = w->findChild<QLabel*>("lbHistory")->text();
        seen.meter = w->findChild<QWidget*>("gmProgress")->property("value").toInt();
    }

    QString file_;
    Act act_;
    QTimer timer_;
    int stage_ = 0;
    int hold_ = 0;
};

QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

// Presses the start button once it is enabled; done when both buttons are enabled again.
bool flashAll(QWidget* w, int& stage) {
    if (stage == 0 && button(w, "btnStartUpdate")->isEnabled()) {
        button(w, "btnStartUpdate")->click();
        stage = 1;
        return false;
    }
    return stage == 1 && button(w, "btnStartUpdate")->isEnabled() &&
           button(w, "btnTestConnection")->isEnabled();
}

// Presses the test button; done when it is enabled again.
bool testConnection(QWidget* w, int& stage) {
    if (stage == 0) {
        button(w, "btnTestConnection")->click();
        stage = 1;
        return false;
    }
    return button(w, "btnTestConnection")->isEnabled();
}

std::vector<std::uint8_t> fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> memoryOf(const ProcessorImage& image) {
    std::vector<std::uint8_t> memory(kMemoryEnd, 0xFF);
    std::copy(image.bytes.begin(), image.bytes.end(), memory.begin() + image.start);
    return memory;
}

class FlasherWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void writeIni(const std::string& text) {
        std::ofstream(path("Velodat.INI").toStdString()) << text;
    }
    QTemporaryDir dir_;
};

TEST_F(FlasherWindow, TheMainWindowFlashesBothProcessorsOverAComPort) {
    test::SimProcess sim(kSim, {"tav5-boot", "--baud", "9600", "--dump-dir",
                                dir_.path().toStdString()});
    ASSERT_FALSE(sim.path().empty());
    writeIni("[OPTIONS]\nCOM=7\n[DEVICE]\nBaud=9600\n[PORTS]\nCOM7=" + sim.path() + "\n");
    shell::TMainForm main({path("Velodat.INI"), dir_.path(), VELODAT_BIN_DIR}, false);
    User user(kFirmware, flashAll);
    main.FileTAV5ProFwUpdateClick();
    ASSERT_TRUE(user.done);
    const Seen& s = user.seen;

    const FirmwareLoad load = loadFirmware(kFirmware.toStdString());
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(fileBytes(path("data.bin")), memoryOf(*load.images[kDataProcessor]));
    EXPECT_EQ(fileBytes(path("main.bin")), memoryOf(*load.images[kMainProcessor]));

    EXPECT_TRUE(s.log.startsWith("--- Start Loading Firmware ---\nRead File: " + kFirmware +
                                 "   [OK]\n"))
        << s.log.toStdString();
    for (const char* line :
         {"Data Range: 0x10000   [OK]\n--- End Loading Firmware ---\n\n",
          "UpdateIniBuffer: 0xFC00  [OK]", "UpdateWriteBuffer: 0xFC00 -> 0x10000   [OK]",
          "UpdateWriteBuffer: 0xFE00 -> 0x10000   [OK]",
          "--> CMD_UPDT_write_buffer: (P: 0x0380 -> 0x0400)"})
        EXPECT_TRUE(s.log.contains(line)) << line;
    EXPECT_EQ(s.log.count("UpdateFlash:  [OK]"), 2);
    const auto dp = s.log.indexOf("--- Start Update Process [DP TAV5 Data Processor V1.02] ---");
    const auto mp = s.log.indexOf("--- Start Update Process [MP TAV5 Main Processor V2.10]---");
    EXPECT_GE(dp, 0);
    EXPECT_GT(mp, dp);
    EXPECT_TRUE(s.log.contains("--- End Update Process [MP TAV5 Main Processor V2.10] ---"));
    EXPECT_EQ(s.panels[1], "COM7");
    EXPECT_EQ(s.panels[2], "Main Processor");
    EXPECT_EQ(s.panels[3], "P:4");
    EXPECT_EQ(s.meter, 12);
    EXPECT_EQ(s.start, ">> &Starte Aktualisierung <<");
    EXPECT_EQ(s.test, "Verbindung &testen");
    EXPECT_EQ(s.history, "Verlauf:");
    EXPECT_EQ(s.hint1, "Bitte schalten Sie Ihren TAV5 in den PC-Connect Modus!");
    EXPECT_TRUE(s.boxes.isEmpty()) << s.boxes.join("|").toStdString();
}

class FlasherLibrary : public FlasherWindow {
protected:
    void SetUp() override {
        FlasherWindow::SetUp();
        lib_ = platform::Library(VELODAT_BIN_DIR, "ZirkoFirmFlash.dll");
        ASSERT_TRUE(lib_.loaded());
        update_ = lib_.function<platform::UpdateTav5Fn>("UpdateTav5");
        updateUsb_ = lib_.function<platform::UpdateTav5ViaUSBFn>("UpdateTav5ViaUSB");
        auto version = lib_.function<std::int32_t (*)()>("GetVers");
        ASSERT_TRUE(update_ && updateUsb_ && version);
        EXPECT_EQ(version(), 101);
    }
    platform::Library lib_;
    platform::UpdateTav5Fn update_ = nullptr;
    platform::UpdateTav5ViaUSBFn updateUsb_ = nullptr;
    const platform::HostRect host_{0, 0, 1000, 800};
};

TEST_F(FlasherLibrary, AFileThatIsNoFirmwareLeavesOnlyTheTestAndASilentDeviceEndsIt) {
    test::SimProcess sim(kSim, {"tav5-boot", "--fault", "silent"});
    writeIni("[PORTS]\nCOM3=" + sim.path() + "\n");
    qputenv("VELODAT_INI", path("Velodat.INI").toLocal8Bit());
    std::ofstream(path("notes.TiHex").toStdString()) << "Einkaufsliste\nBrot\n";
    User user(path("notes.TiHex"), testConnection);
    EXPECT_EQ(update_(nullptr, dir_.path().toLocal8Bit().constData(), 3, &host_, 1, 9600), 2);
    qunsetenv("VELODAT_INI");
    ASSERT_TRUE(user.done);
    const Seen& s = user.seen;
    EXPECT_FALSE(s.startEnabled);
    EXPECT_TRUE(s.log.contains("Firmware file contains no datablocks!   [ERROR]"));
    EXPECT_TRUE(s.log.contains("--> CMD_ACK_ping"));
    EXPECT_TRUE(s.log.contains("[Abort] -> No Reaction"));
    EXPECT_FALSE(s.log.contains("CMD_ACK_pong"));
    EXPECT_EQ(s.panels[0], "Abort");
    EXPECT_EQ(s.start, ">> &Start Update Process <<");
    EXPECT_EQ(s.test, "&Test Connection");
    EXPECT_EQ(s.history, "History:");
    EXPECT_EQ(s.hint1, "Please set your TAV5 in the PC-Connect mode!");
}

TEST_F(FlasherLibrary, WithoutAFileOnlyTheVersionIsShown) {
    User user(QString(), [](QWidget*, int&) { return true; });
    EXPECT_EQ(update_(nullptr, "", 99, &host_, 0, 1200), 2);
    ASSERT_TRUE(user.done);
    EXPECT_TRUE(user.seen.log.startsWith("Version: ("));
    EXPECT_FALSE(user.seen.startEnabled);
    EXPECT_EQ(user.seen.panels[1], "COM1");
}

TEST_F(FlasherLibrary, FlashesOverTheUsbCableFoundByItsDescription) {
    test::SimProcess sim(kSim, {"tav5-boot", "--baud", "9600", "--dump-dir",
                                dir_.path().toStdString()});
    ASSERT_FALSE(sim.path().empty());
    {
        test::FakeCables cables(path("cables").toStdString());
        cables.add(0, "USB <-> Serial", sim.path());
        User user(kFirmware, flashAll);
        EXPECT_EQ(updateUsb_(nullptr, "", "", &host_, 1, 9600), 2);
        ASSERT_TRUE(user.done);
        EXPECT_EQ(user.seen.panels[1], "USB <-> Serial");
        EXPECT_EQ(user.seen.log.count("UpdateFlash:  [OK]"), 2);
        EXPECT_TRUE(user.seen.log.contains("--> CMD_UPDT_write_buffer: (P: 0xFC00 -> 0xFC80)"));
        EXPECT_TRUE(user.seen.boxes.isEmpty());
    }

    // No cable: the device cannot be opened, and the driver says so in a box.
    test::FakeCables none(path("none").toStdString());
    User nobody(kFirmware, flashAll);
    EXPECT_EQ(updateUsb_(nullptr, "", "", &host_, 1, 9600), 2);
    ASSERT_TRUE(nobody.done);
    EXPECT_TRUE(nobody.seen.boxes.contains("FT_OpenEx - Device not found..."))
        << nobody.seen.boxes.join("|").toStdString();
    EXPECT_TRUE(nobody.seen.log.contains("UpdateFlash:  [ERROR]"));
    EXPECT_EQ(nobody.seen.panels[1], "");
}

} // namespace
} // namespace vd::tav5flash
