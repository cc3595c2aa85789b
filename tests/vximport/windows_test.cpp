// The service and import windows end to end: the main window calls the import library, which
// drives libantbridge.so and libANT_Interface.so against velodat-sim playing a USB ANT stick with
// a VX8.x device on a pseudo-terminal. The link is opened once per process, so every case runs
// in a process of its own (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "../vx/recording_builder.h"
#include "platform/library.h"
#include "platform/library_exports.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_form.h"
#include "support/mdi_children.h"
#include "support/sim_process.h"
#include "support/small_screen.h"
#include "views/child_tour.h"
#include "vx/core/archive.h"
#include "vx/ui/vx_data_win.h"

namespace vd::vximport {
namespace {
namespace fs = std::filesystem;

QApplication& app() {
    static int argc = 1;
    static char name[] = "vximport_windows_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        test::useSmallScreen();
        return new QApplication(argc, argv);
    }();
    return *instance;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Answers the message boxes and acts in the library's windows while a modal call runs: every
// 20 ms it looks at the visible top-level windows. Actions run outside its own timer slot, since
// they may wait in event loops of their own.
class Driver {
public:
    Driver() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(20);
    }
    // Called with the service or import window each time the driver looks.
    std::function<void(QDialog*)> onWindow;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QStringList messages;
    QStringList everyMessage; // "Verbindungsfehler" too

private:
    void look() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // Marked on the box itself: the next box may be built where this one was.
                if (box->property("driverHandled").toBool())
                    continue;
                box->setProperty("driverHandled", true);
                everyMessage << box->text();
                // On a loaded machine the stick may confirm the channel's opening only after the
                // link library stopped waiting for it; the link still comes up.
                if (box->text() != "Verbindungsfehler")
                    messages << box->text();
                QAbstractButton* button = box->button(answer);
                if (!button)
                    button = box->buttons().value(0);
                QTimer::singleShot(0, button, &QAbstractButton::click);
            } else if (onWindow && (w->objectName() == "TFormTExplorer" ||
                                    w->objectName() == "TFormTImport")) {
                onWindow(static_cast<QDialog*>(w));
            }
        }
    }
    QTimer timer_;
};

class VxImportWindows : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        std::string pattern = (fs::temp_directory_path() / "vximport_windows.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* d : {"device", "data", "tmp", "config"})
            fs::create_directories(root_ / d);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    }
    void TearDown() override {
        form_.reset();
        sim_.reset();
        // The link thread may still be closing the stick and removing its download folder when
        // the windows are gone; the folder goes once it has finished.
        std::error_code ec;
        for (int i = 0; i < 100 && (fs::remove_all(root_, ec), ec); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(ec) << ec.message();
    }

    // Recordings of the given minutes on the simulated device, named by their index.
    void device(const std::vector<int>& minutes) {
        for (std::size_t i = 0; i < minutes.size(); ++i) {
            const auto bytes = vx::test::ride(minutes[i], int(i % 3), int(i));
            std::ofstream out(root_ / "device" / ("rec" + std::to_string(i) + ".dat"),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    // A recording of the header block only and one that announces blocks of 64 bytes.
    void deviceFile(const std::string& name, int blocks) {
        std::string bytes(std::size_t(blocks + 1) * 64, '\0');
        const unsigned char head[] = {0x02, 0x70, 0x21, 0x50, 0x01, 0x02, 0x03};
        std::copy(std::begin(head), std::end(head), bytes.begin());
        bytes[13] = char(blocks & 0xFF);
        bytes[14] = char(blocks >> 8);
        std::ofstream(root_ / "device" / name, std::ios::binary) << bytes;
    }

    // Files of the process still open on path (the stick's tty).
    static int openOn(const std::string& path) {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator("/proc/self/fd", ec))
            n += fs::read_symlink(e.path(), ec).string() == path;
        return n;
    }

    // faultFile: the recording the fault strikes (-1: the first file asked for).
    void startSim(const std::string& burstUs = "100", const std::string& fault = "none",
                  int faultFile = -1) {
        std::vector<std::string> args{
            VELODAT_BIN_DIR "/velodat-sim", "ant", "--dir", (root_ / "device").string(), "--baud",
            "0", "--period-ms", "5", "--burst-us", burstUs, "--search-ms", "300", "--device-id",
            "4711", "--fault", fault};
        if (faultFile >= 0)
            args.insert(args.end(), {"--fault-file", std::to_string(faultFile)});
        sim_ = std::make_unique<test::SimProcess>(args);
        plugIn();
    }

    // The stick is reached under a name of the test's own, as udev names a real stick; the name
    // goes with the stick, so an open after it was pulled out cannot reach the pseudo-terminal
    // that a test running beside this one has been given since.
    void plugIn() {
        ASSERT_FALSE(sim_->path().empty());
        const fs::path name = root_ / "ant-stick";
        fs::remove(name);
        fs::create_symlink(sim_->path(), name);
        ::setenv("VELODAT_ANT_DEVICE", name.c_str(), 1);
    }
    void pullOut() {
        sim_.reset();
        fs::remove(root_ / "ant-stick");
    }

    // The import library reads its own settings ([ANT]) from the same file.
    shell::TMainForm& form(int mode, const std::string& more = {}) {
        const std::string ini = "[DEVICE]\nTSET=1\nMODE=" + std::to_string(mode) + "\n" + more;
        std::ofstream(root_ / "Velodat.INI") << ini;
        ::setenv("VELODAT_INI", (root_ / "Velodat.INI").c_str(), 1);
        form_ = std::make_unique<shell::TMainForm>(
            shell::TMainForm::Places{QString::fromStdString((root_ / "Velodat.INI").string()),
                                     QString::fromStdString((root_ / "data").string()),
                                     VELODAT_BIN_DIR},
            false);
        form_->setMessageSink([this](QMessageBox::Icon, const QString&, const QString& text,
                                     QMessageBox::StandardButtons) {
            hostMessages_ << text;
            return QMessageBox::Yes;
        });
        form_->resize(1000, 700);
        form_->show();
        return *form_;
    }

    template <typename W> QList<W*> children() const {
        return vd::test::mdiChildren<W>(*form_->mdiArea());
    }

    // Folders the library made below the temporary folder and left there.
    int leftBehind() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(root_ / "tmp"))
            n += e.path().filename().string().rfind("VX2007.", 0) == 0;
        return n;
    }

    void partialImport(const char* fault, const std::vector<int>& packed,
                       const std::string& missingText);

    // The earlier files an import kept aside in the data folder ("Connect-<date>.daz").
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> kept;
        for (const auto& e : fs::directory_iterator(root_ / "data"))
            if (e.path().filename().string().rfind("Connect-", 0) == 0)
                kept.push_back(e.path());
        return kept;
    }
    // The box that says where the earlier file went.
    static bool saysKeptAside(const QString& message) {
        return message.startsWith("Die bisherige Datei ") &&
               message.contains("ließ sich nicht vollständig als VX8.x-Archiv lesen");
    }

    fs::path root_;
    std::unique_ptr<test::SimProcess> sim_;
    std::unique_ptr<shell::TMainForm> form_;
    QStringList hostMessages_;
};

QStringList rowTexts(QTreeWidgetItem* item) {
    QStringList out;
    for (int c = 0; c < item->columnCount(); ++c)
        out << item->text(c);
    return out;
}

TEST_F(VxImportWindows, ConnectImportsEveryRecordingAndTheArchiveOpens) {
    device({20, 35, 50});
    startSim();
    // The previous file is set aside only once a complete archive replaces it.
    std::ofstream(root_ / "data" / "Connect.daz") << "old archive";
    shell::TMainForm& f = form(2);
    Driver driver;
    QString caption;
    int progressSeen = 0;
    driver.onWindow = [&](QDialog* w) {
        caption = w->windowTitle();
        progressSeen = std::max(progressSeen, w->findChild<QProgressBar*>("ProgressBar3")->value());
    };
    f.FileConnect();

    EXPECT_EQ(caption, "VX8.x einlesen");
    EXPECT_GT(progressSeen, 0);
    // The earlier file was no archive: it is kept aside, and the user hears where.
    ASSERT_EQ(driver.messages.size(), 1) << driver.messages.join("|").toStdString();
    EXPECT_TRUE(saysKeptAside(driver.messages[0])) << driver.messages[0].toStdString();
    ASSERT_EQ(keptAside().size(), 1u);
    EXPECT_EQ(readFile(keptAside()[0]), "old archive");
    const fs::path archive = root_ / "data" / "Connect.daz";
    std::unique_ptr<vx::ZipArchive> zip;
    ASSERT_EQ(vx::ZipArchive::open(archive.string(), zip), Status::Ok);
    const std::vector<vx::ArchiveEntry> entries = zip->plainEntries();
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(entries[i].name.find(QString::asprintf("_%03d.dat", i).toStdString()),
                  std::string::npos);
        const auto bytes = zip->read(entries[i].index, 1 << 20);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
                  readFile(root_ / "device" / ("rec" + std::to_string(i) + ".dat")));
    }
    // The download folder went with the import.
    EXPECT_EQ(leftBehind(), 0);

    ASSERT_EQ(children<vx::TVX2007DataWin>().size(), 1);
    vx::TVX2007DataWin* w = children<vx::TVX2007DataWin>()[0];
    EXPECT_EQ(w->FileName(), QString::fromStdString(archive.string()));
    ASSERT_EQ(w->grid()->rowCount(), 3);
    EXPECT_EQ(w->grid()->item(1, 4)->text(), "00:35:00");
    w->StringGridDblClick(2);
    ASSERT_EQ(children<views::TChildTour>().size(), 1);
    // 35 minutes in 20-second records, with the start line.
    EXPECT_EQ(children<views::TChildTour>()[0]->data().SampleCount(0), 106);
}

// An archive of three rides and a device that holds one of them and one new ride: the service
// window marks the new one, the import fetches only it, and the open VX data window then shows
// all four without a question. With "all" ticked both travel and still nothing is lost. A VX
// data window that shows another archive asks before anything starts, and "No" changes nothing.
TEST_F(VxImportWindows, AnImportAddsTheNewRideAndTheOpenWindowShowsEveryRide) {
    device({20, 35});
    startSim();
    const fs::path archive = root_ / "data" / "Connect.daz";
    const std::vector<std::vector<std::uint8_t>> earlier = {vx::test::ride(20, 0, 0),
                                                            vx::test::ride(25, 1, 1),
                                                            vx::test::ride(30, 2, 2)};
    std::string packed;
    ASSERT_EQ(vx::archiveBytes({{"early_1.dat", earlier[0]},
                                {"early_2.dat", earlier[1]},
                                {"early_3.dat", earlier[2]}},
                               packed),
              Status::Ok);
    std::ofstream(archive, std::ios::binary) << packed;
    shell::TMainForm& f = form(2);
    f.OpenByContent(QString::fromStdString(archive.string()), QString(), -1);
    ASSERT_EQ(children<vx::TVX2007DataWin>().size(), 1);
    vx::TVX2007DataWin* shown = children<vx::TVX2007DataWin>()[0];
    ASSERT_EQ(shown->grid()->rowCount(), 3);

    Driver driver;
    QStringList marks;
    driver.onWindow = [&](QDialog* w) {
        auto* list = w->findChild<QTreeWidget*>("ListView1");
        if (!marks.isEmpty() || !list->isEnabled() || list->topLevelItemCount() != 2)
            return;
        for (int i = 0; i < 2; ++i)
            marks << list->topLevelItem(i)->text(6);
        QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
    };
    f.mnuVXServClick();
    EXPECT_EQ(marks, (QStringList{"", "neu"}));

    // The recordings the import asks for, once a transfer is under way.
    int planned = 0;
    const auto notePlanned = [&](QDialog* w) {
        if (w->findChild<QProgressBar*>("ProgressBar1")->isVisible())
            planned = std::max(planned, w->findChild<QProgressBar*>("ProgressBar2")->maximum());
    };
    driver.onWindow = notePlanned;
    f.FileConnect();
    EXPECT_EQ(planned, 1);
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join("|").toStdString();
    EXPECT_TRUE(hostMessages_.isEmpty()) << hostMessages_.join("|").toStdString();
    const auto entries = [&] {
        std::vector<std::string> out;
        std::unique_ptr<vx::ZipArchive> zip;
        if (vx::ZipArchive::open(archive.string(), zip) != Status::Ok)
            return out;
        for (const auto& e : zip->plainEntries()) {
            const auto bytes = zip->read(e.index, 1 << 20).value_or(std::vector<std::uint8_t>{});
            out.emplace_back(bytes.begin(), bytes.end());
        }
        return out;
    };
    const std::vector<std::string> four = {
        std::string(earlier[0].begin(), earlier[0].end()),
        std::string(earlier[1].begin(), earlier[1].end()),
        std::string(earlier[2].begin(), earlier[2].end()),
        readFile(root_ / "device" / "rec1.dat")};
    EXPECT_EQ(entries(), four);
    ASSERT_EQ(children<vx::TVX2007DataWin>().size(), 1);
    EXPECT_EQ(shown->grid()->rowCount(), 4);
    EXPECT_TRUE(keptAside().empty());

    // Everything asked for again: both rides travel and replace their own copies.
    planned = 0;
    driver.onWindow = [&](QDialog* w) {
        auto* all = w->findChild<QCheckBox*>("chkAll");
        if (all->isEnabled() && !all->isChecked())
            all->setChecked(true);
        notePlanned(w);
    };
    f.FileConnect();
    EXPECT_EQ(planned, 2);
    EXPECT_EQ(entries().size(), 4u);
    EXPECT_EQ(shown->grid()->rowCount(), 4);

    // Another archive in the window: the question comes first, and "No" starts nothing.
    const fs::path other = root_ / "data" / "other.daz";
    ASSERT_EQ(vx::archiveBytes({{"early_1.dat", earlier[0]}}, packed), Status::Ok);
    std::ofstream(other, std::ios::binary) << packed;
    f.OpenByContent(QString::fromStdString(other.string()), QString(), -1);
    ASSERT_EQ(shown->grid()->rowCount(), 1);
    hostMessages_.clear();
    form_->setMessageSink([this](QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
        hostMessages_ << text;
        return QMessageBox::No;
    });
    bool windowShown = false;
    driver.onWindow = [&](QDialog*) { windowShown = true; };
    const std::string before = readFile(archive);
    f.FileConnect();
    EXPECT_FALSE(windowShown);
    ASSERT_EQ(hostMessages_.size(), 1);
    EXPECT_TRUE(hostMessages_[0].startsWith("Es sind bereits Daten geladen."));
    EXPECT_EQ(readFile(archive), before);
    EXPECT_EQ(shown->FileName(), QString::fromStdString(other.string()));
}

TEST_F(VxImportWindows, ServiceListsDownloadsOneAsATourAndDeletesTheMemory) {
    device({20, 40});
    deviceFile("rec2.dat", 1);
    startSim();
    shell::TMainForm& f = form(0);
    Driver driver;
    QStringList header, oneBlockRow, counter;
    bool clicked = false;
    driver.onWindow = [&](QDialog* w) {
        auto* list = w->findChild<QTreeWidget*>("ListView1");
        if (clicked || !list->isEnabled() || list->topLevelItemCount() != 3)
            return;
        clicked = true;
        for (int c = 0; c < list->columnCount(); ++c)
            header << list->headerItem()->text(c);
        oneBlockRow = rowTexts(list->topLevelItem(2));
        counter << w->findChild<QLabel*>("lblTCounter")->text()
                << w->findChild<QLabel*>("lblPercent")->text();
        EXPECT_FALSE(w->findChild<QPushButton*>("btnExit")->isHidden());
        QTreeWidgetItem* second = list->topLevelItem(1);
        QTimer::singleShot(0, list, [list, second] {
            list->clearSelection();
            second->setSelected(true);
            emit list->itemDoubleClicked(second, 0);
        });
    };
    f.mnuVXServClick();

    EXPECT_EQ(header,
              (QStringList{"ID", "Datum", "Uhrzeit", "Rec-Zeit", "Blöcke", "Bytes", "Neu"}));
    EXPECT_EQ(oneBlockRow,
              (QStringList{"3", "05.12.2007", "10:20:30", "00:02:10", "1", "64", "neu"}));
    ASSERT_EQ(counter.size(), 2);
    EXPECT_EQ(counter[0], "3");
    EXPECT_TRUE(counter[1].startsWith("Gerätespeicher: ")) << counter[1].toStdString();
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join("|").toStdString();
    // The second recording, a 40-minute ride, is now a tour.
    ASSERT_EQ(children<views::TChildTour>().size(), 1);
    EXPECT_EQ(children<views::TChildTour>()[0]->data().SampleCount(0), 121);

    // A second service call pairs anew and deletes the memory.
    bool deleting = false;
    driver.onWindow = [&](QDialog* w) {
        auto* del = w->findChild<QPushButton*>("btnDelete");
        if (deleting || !del->isEnabled())
            return;
        deleting = true;
        QTimer::singleShot(0, del, &QPushButton::click);
        QTimer::singleShot(0, w, [w] {
            // After the device confirmed, the list is empty; the user leaves.
            auto* list = w->findChild<QTreeWidget*>("ListView1");
            auto wait = std::make_shared<QTimer>();
            QObject::connect(wait.get(), &QTimer::timeout, w, [w, list, wait] {
                if (list->topLevelItemCount() == 0) {
                    wait->stop();
                    w->findChild<QPushButton*>("btnExit")->click();
                }
            });
            wait->start(20);
        });
    };
    driver.messages.clear();
    f.mnuVXServClick();
    ASSERT_EQ(driver.messages.size(), 2) << driver.messages.join("|").toStdString();
    EXPECT_EQ(driver.messages[0],
              "Wollen Sie wirklich den Gerätespeicher (Tourenrecorder) Ihres VX-Gerätes löschen?");
    EXPECT_EQ(driver.messages[1], "Dateien gelöscht");
    EXPECT_EQ(children<views::TChildTour>().size(), 1);
}

TEST_F(VxImportWindows, AnEmptyDeviceImportsNothingAndTheServiceSaysNoData) {
    startSim();
    std::ofstream(root_ / "data" / "Connect.daz") << "old archive";
    shell::TMainForm& f = form(2);
    Driver driver;
    f.FileConnect();
    EXPECT_EQ(driver.messages, QStringList{"Keine Tourendaten vorhanden!"});
    EXPECT_EQ(readFile(root_ / "data" / "Connect.daz"), "old archive");
    EXPECT_TRUE(children<vx::TVX2007DataWin>().isEmpty());

    driver.messages.clear();
    QString counterText;
    bool onlyDelete = false;
    driver.onWindow = [&](QDialog* w) {
        auto* counter = w->findChild<QLabel*>("lblTCounter");
        if (!counterText.isEmpty() || counter->text() != "0 -> Keine Daten")
            return;
        counterText = counter->text();
        onlyDelete = w->findChild<QPushButton*>("btnDelete")->isEnabled() &&
                     !w->findChild<QTreeWidget*>("ListView1")->isEnabled();
        QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
    };
    f.mnuVXServClick();
    EXPECT_EQ(counterText, "0 -> Keine Daten");
    EXPECT_TRUE(onlyDelete);
    EXPECT_TRUE(children<views::TChildTour>().isEmpty());
}

TEST_F(VxImportWindows, ACancelledImportSaysSoAndKeepsThePreviousArchive) {
    device({60, 60});
    // Slow bursts, so that the user can cancel in the middle of the first recording.
    startSim("3000");
    std::ofstream(root_ / "data" / "Connect.daz") << "old archive";
    shell::TMainForm& f = form(2);
    Driver driver;
    driver.onWindow = [&](QDialog* w) {
        if (w->findChild<QProgressBar*>("ProgressBar1")->value() > 5)
            QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
    };
    f.FileConnect();
    EXPECT_EQ(driver.messages, QStringList{"Das Einlesen wurde abgebrochen. Die bisherigen "
                                           "Rohdaten bleiben unverändert."});
    EXPECT_EQ(readFile(root_ / "data" / "Connect.daz"), "old archive");
    EXPECT_TRUE(children<vx::TVX2007DataWin>().isEmpty());
    EXPECT_EQ(leftBehind(), 0);
}

TEST_F(VxImportWindows, ALostLinkSaysSoAndKeepsThePreviousArchive) {
    device({60, 60});
    startSim("100", "away");
    std::ofstream(root_ / "data" / "Connect.daz") << "old archive";
    shell::TMainForm& f = form(2);
    Driver driver;
    f.FileConnect();
    EXPECT_EQ(driver.messages,
              QStringList{"Die Verbindung zum VX-Gerät ist abgerissen. Die bisherigen Rohdaten "
                          "bleiben unverändert. Bringen Sie das Gerät näher an den Stick und "
                          "lesen Sie erneut ein."});
    EXPECT_EQ(readFile(root_ / "data" / "Connect.daz"), "old archive");
    EXPECT_TRUE(children<vx::TVX2007DataWin>().isEmpty());
    EXPECT_EQ(leftBehind(), 0);
}

// The device holds three rides and the fault strikes the second: the rides that arrived are
// packed and opened, and the box names the missing ones.
void VxImportWindows::partialImport(const char* fault, const std::vector<int>& packed,
                                    const std::string& missingText) {
    device({20, 25, 30});
    startSim("100", fault, 1);
    const fs::path archive = root_ / "data" / "Connect.daz";
    std::ofstream(archive) << "old archive";
    shell::TMainForm& f = form(2);
    Driver driver;
    f.FileConnect();

    ASSERT_EQ(driver.messages.size(), 2) << driver.messages.join("|").toStdString();
    EXPECT_TRUE(saysKeptAside(driver.messages[0])) << driver.messages[0].toStdString();
    EXPECT_EQ(driver.messages[1].toStdString(),
              missingText + " Die übrigen Touren sind in der Datei " + archive.string() +
                  " gespeichert. Lesen Sie erneut ein, um die fehlenden Touren zu holen.");
    std::unique_ptr<vx::ZipArchive> zip;
    ASSERT_EQ(vx::ZipArchive::open(archive.string(), zip), Status::Ok);
    const std::vector<vx::ArchiveEntry> entries = zip->plainEntries();
    ASSERT_EQ(entries.size(), packed.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string index = QString::asprintf("_%03d.dat", packed[i]).toStdString();
        EXPECT_NE(entries[i].name.find(index), std::string::npos) << entries[i].name;
        const auto bytes = zip->read(entries[i].index, 1 << 20);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
                  readFile(root_ / "device" / ("rec" + std::to_string(packed[i]) + ".dat")));
    }
    // The host opened what arrived.
    ASSERT_EQ(children<vx::TVX2007DataWin>().size(), 1);
    EXPECT_EQ(children<vx::TVX2007DataWin>()[0]->grid()->rowCount(), int(packed.size()));
    EXPECT_EQ(leftBehind(), 0);
}

TEST_F(VxImportWindows, ARefusedRecordingIsSkippedAndTheOthersArePacked) {
    partialImport("refuse", {0, 2}, "Nicht empfangen wurden die Touren Nr. 2 (von 3).");
}

TEST_F(VxImportWindows, ALinkLostAfterTheFirstRideKeepsIt) {
    partialImport("away", {0},
                  "Die Verbindung zum VX-Gerät ist abgerissen. Nicht empfangen wurden die Touren "
                  "Nr. 2, 3 (von 3).");
}

TEST_F(VxImportWindows, AStickHeldElsewhereShowsNoWindowAndSaysWhy) {
    sim_ = std::make_unique<test::SimProcess>(std::vector<std::string>{
        VELODAT_BIN_DIR "/velodat-sim", "ant", "--dir", (root_ / "device").string(), "--fault",
        "held"});
    plugIn();
    shell::TMainForm& f = form(2);
    Driver driver;
    bool windowShown = false;
    driver.onWindow = [&](QDialog*) { windowShown = true; };
    f.FileConnect();
    EXPECT_FALSE(windowShown);
    ASSERT_EQ(driver.messages.size(), 1);
    EXPECT_TRUE(driver.messages[0].startsWith(
        "Der ANT-USB-Stick konnte nicht geöffnet werden (Ergebnis 21)."))
        << driver.messages[0].toStdString();
    EXPECT_EQ(leftBehind(), 0);
}

// The library called as a host would with language 0, on a device whose recordings fill 91 %
// of its memory: German texts and the warning after the list.
TEST_F(VxImportWindows, LanguageZeroIsGermanAndAFullMemoryWarns) {
    deviceFile("rec0.dat", 873);
    deviceFile("rec1.dat", 873);
    startSim();
    platform::Library lib(VELODAT_BIN_DIR, "ZirkoVXImport.dll");
    auto connectFn = lib.function<platform::ConnectToVXFn>("ConnectToVX");
    ASSERT_NE(connectFn, nullptr);
    Driver driver;
    QString usage, deleteText;
    driver.answer = QMessageBox::Ok;
    driver.onWindow = [&](QDialog* w) {
        auto* list = w->findChild<QTreeWidget*>("ListView1");
        if (!usage.isEmpty() || !list->isEnabled())
            return;
        usage = w->findChild<QLabel*>("lblPercent")->text();
        deleteText = w->findChild<QPushButton*>("btnDelete")->text();
        QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
    };
    char buffer[1000] = {};
    EXPECT_EQ(connectFn(nullptr, "", buffer, {0, 0, 800, 600}, 0), 0);
    // 1746 blocks of 64 bytes: 111744 bytes, 91 %.
    EXPECT_EQ(usage, "Gerätespeicher: 91 %");
    EXPECT_EQ(deleteText, "Tourenrecorder löschen");
    EXPECT_EQ(driver.messages,
              QStringList{"Achtung: Gerätespeicher ist (fast) aufgebraucht!"});
}

} // namespace
} // namespace vd::vximport

namespace vd::vximport {
namespace {

// Every fault of the simulated stick, and a stick pulled out mid-import, against the import the
// main program starts: what the archive holds afterwards and what the user is told.
struct FaultCase {
    const char* name;
    const char* fault;     // the simulator's, or "killed": the simulator ends mid-download
    std::vector<int> blocks; // the device's recordings, by their block count N
    bool packed;           // the archive holds every recording; else the old archive stays
    const char* message;   // the start of the one message, or nothing
};

class VxImportFaults : public VxImportWindows, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(VxImportFaults, TheUserIsToldWhatHappenedAndNoRideIsLost) {
    const FaultCase& c = GetParam();
    for (std::size_t i = 0; i < c.blocks.size(); ++i)
        deviceFile("rec" + std::to_string(i) + ".dat", c.blocks[i]);
    const std::string fault = c.fault;
    if (fault == "held") {
        sim_ = std::make_unique<test::SimProcess>(std::vector<std::string>{
            VELODAT_BIN_DIR "/velodat-sim", "ant", "--dir", (root_ / "device").string(),
            "--fault", "held"});
        plugIn();
    } else {
        // Slow bursts when the stick is to be pulled out in the middle of one.
        startSim(fault == "killed" ? "3000" : "100", fault == "killed" ? "none" : fault);
    }
    const std::string tty = sim_->path();
    std::ofstream(root_ / "data" / "Connect.daz") << "old archive";
    shell::TMainForm& f = form(2, "[ANT]\nSEARCHSECONDS=5\n");
    Driver driver;
    driver.onWindow = [&](QDialog* w) {
        if (fault == "killed" && sim_ && w->findChild<QProgressBar*>("ProgressBar1")->value() > 5)
            pullOut();
    };
    f.FileConnect();

    if (c.message) {
        ASSERT_EQ(driver.messages.size(), 1) << driver.messages.join("|").toStdString();
        EXPECT_TRUE(driver.messages[0].startsWith(QString::fromUtf8(c.message)))
            << driver.messages[0].toStdString();
    } else {
        // The earlier file, no archive, was kept aside and the user told where.
        ASSERT_EQ(driver.messages.size(), 1) << driver.messages.join("|").toStdString();
        EXPECT_TRUE(saysKeptAside(driver.messages[0])) << driver.messages[0].toStdString();
        ASSERT_EQ(keptAside().size(), 1u);
        EXPECT_EQ(readFile(keptAside()[0]), "old archive");
    }
    const fs::path archive = root_ / "data" / "Connect.daz";
    if (c.packed) {
        std::unique_ptr<vx::ZipArchive> zip;
        ASSERT_EQ(vx::ZipArchive::open(archive.string(), zip), Status::Ok);
        const auto entries = zip->plainEntries();
        ASSERT_EQ(entries.size(), c.blocks.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto bytes = zip->read(entries[i].index, 1 << 20);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
                      readFile(root_ / "device" / ("rec" + std::to_string(i) + ".dat")))
                << entries[i].name;
        }
    } else {
        EXPECT_EQ(readFile(archive), "old archive");
        EXPECT_TRUE(keptAside().empty());
        EXPECT_TRUE(children<vx::TVX2007DataWin>().isEmpty());
    }
    EXPECT_EQ(leftBehind(), 0);
    // A stick that is gone leaves no dead line open.
    if (fault == "killed") {
        EXPECT_EQ(openOn(tty), 0);
    }
}

const FaultCase kFaults[] = {
    {"none", "none", {0, 1, 40}, true, nullptr},
    // The first file's burst breaks inside its first block: one more request brings it whole.
    {"burst_64", "burst", {0, 1}, true, nullptr},
    {"burst_128", "burst", {1, 0}, true, nullptr},
    {"lost_64", "lost", {0, 1}, true, nullptr},
    {"lost_128", "lost", {1, 0}, true, nullptr},
    {"absent", "absent", {1}, false,
     "In 5 Sekunden wurde kein VX8.x gefunden. Prüfen Sie, ob das Gerät eingeschaltet ist"},
    {"away", "away", {1, 200}, false, "Die Verbindung zum VX-Gerät ist abgerissen."},
    {"held", "held", {1}, false, "Der ANT-USB-Stick konnte nicht geöffnet werden (Ergebnis 21)."},
    {"mute", "mute", {1}, false,
     "Verbindungsfehler\n\nDer ANT-USB-Stick antwortet nicht (Ergebnis 21)."},
    {"killed", "killed", {1000}, false,
     "Der ANT-USB-Stick wurde während des Einlesens abgezogen."},
};

INSTANTIATE_TEST_SUITE_P(Stick, VxImportFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The service window over a burst broken inside the first block: the double-clicked 64- or
// 128-byte recording arrives whole (before, the link refused it and the ride was lost).
TEST_F(VxImportWindows, TheServiceGetsAShortRecordingWholeOverABrokenBurst) {
    for (const char* fault : {"burst", "lost"}) {
        SCOPED_TRACE(fault);
        fs::remove_all(root_ / "device");
        fs::create_directories(root_ / "device");
        deviceFile("rec0.dat", 0);
        deviceFile("rec1.dat", 1);
        startSim("100", fault);
        platform::Library lib(VELODAT_BIN_DIR, "ZirkoVXImport.dll");
        auto connectFn = lib.function<platform::ConnectToVXFn>("ConnectToVX");
        ASSERT_NE(connectFn, nullptr);
        Driver driver;
        bool clicked = false;
        driver.onWindow = [&](QDialog* w) {
            auto* list = w->findChild<QTreeWidget*>("ListView1");
            if (clicked || !list->isEnabled() || list->topLevelItemCount() != 2)
                return;
            clicked = true;
            QTreeWidgetItem* first = list->topLevelItem(std::string(fault) == "burst" ? 0 : 1);
            QTimer::singleShot(0, list, [list, first] {
                list->clearSelection();
                first->setSelected(true);
                emit list->itemDoubleClicked(first, 0);
            });
        };
        char buffer[1000] = {};
        ASSERT_EQ(connectFn(nullptr, "", buffer, {0, 0, 800, 600}, 1), 1);
        EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join("|").toStdString();
        EXPECT_EQ(readFile(buffer),
                  readFile(root_ / "device" / (std::string(fault) == "burst" ? "rec0.dat"
                                                                             : "rec1.dat")));
        // The next pass starts the stick anew.
        pullOut();
    }
}

// The service window in each of the host's languages: the link's state in the top panel and
// the status bar is said in the window's language, and a mute stick is never called connected.
TEST_F(VxImportWindows, TheServiceWindowSaysTheLinksStateInItsLanguage) {
    deviceFile("rec0.dat", 1);
    platform::Library lib(VELODAT_BIN_DIR, "ZirkoVXImport.dll");
    auto connectFn = lib.function<platform::ConnectToVXFn>("ConnectToVX");
    ASSERT_NE(connectFn, nullptr);
    const struct {
        int language;
        QStringList linked; // top panel, status panels 0 and 1, once the list is complete
        const char* mute;   // status panel 0 with a stick that answers nothing
        const char* muteMessage;
    } cases[] = {
        {1, {"Verbunden (4711)", "Verbunden mit ANT", "Verbunden (4711)"}, "ANT-Stick stumm",
         "Verbindungsfehler\n\nDer ANT-USB-Stick antwortet nicht"},
        {2, {"Paired (4711)", "Connected with ANT", "Paired (4711)"}, "ANT stick mute",
         "Pairing Error\n\nThe ANT USB stick does not answer"},
        {3, {"Appairé (4711)", "Connecté à ANT", "Appairé (4711)"}, "Clé ANT muette",
         "Erreur d'appairage\n\nLa clé USB ANT ne répond pas"},
    };
    const auto panels = [](QDialog* w) {
        return QStringList{w->findChild<QLabel*>("lblPair")->text(),
                           w->findChild<QLabel*>("StatusPanel0")->text(),
                           w->findChild<QLabel*>("StatusPanel1")->text()};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        startSim();
        QStringList linked;
        {
            Driver driver;
            QElapsedTimer listed; // since the list was enabled
            driver.onWindow = [&](QDialog* w) {
                if (!linked.isEmpty() || !w->findChild<QTreeWidget*>("ListView1")->isEnabled())
                    return;
                // The status bar may follow the list by a moment on a loaded machine.
                if (!listed.isValid())
                    listed.start();
                const QStringList now = panels(w);
                if (now[2] != now[0] && listed.elapsed() < 3000)
                    return;
                linked = now;
                QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
            };
            char buffer[1000] = {};
            connectFn(nullptr, "", buffer, {0, 0, 800, 600}, c.language);
            EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join("|").toStdString();
        }
        EXPECT_EQ(linked, c.linked);
        pullOut();

        startSim("100", "mute");
        QStringList shown;
        Driver driver;
        driver.onWindow = [&](QDialog* w) {
            const QString state = w->findChild<QLabel*>("StatusPanel0")->text();
            if (!shown.contains(state))
                shown << state;
        };
        char buffer[1000] = {};
        connectFn(nullptr, "", buffer, {0, 0, 800, 600}, c.language);
        ASSERT_EQ(driver.everyMessage.size(), 1);
        EXPECT_TRUE(driver.everyMessage[0].startsWith(QString::fromUtf8(c.muteMessage)))
            << driver.everyMessage[0].toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.mute))) << shown.join("|").toStdString();
        EXPECT_FALSE(shown.contains(c.linked[1])) << shown.join("|").toStdString();
        pullOut();
    }
}

// On a screen smaller than the service window's fixed layout (ctest runs this case at 1600 x 1000
// at twice the scale), the window opens inside the screen's free area and its list and buttons
// can be reached by scrolling.
TEST_F(VxImportWindows, TheServiceWindowFitsTheScreen) {
    deviceFile("rec0.dat", 1);
    startSim();
    platform::Library lib(VELODAT_BIN_DIR, "ZirkoVXImport.dll");
    auto connectFn = lib.function<platform::ConnectToVXFn>("ConnectToVX");
    ASSERT_NE(connectFn, nullptr);
    Driver driver;
    bool seen = false;
    driver.onWindow = [&](QDialog* w) {
        if (seen || !w->findChild<QTreeWidget*>("ListView1")->isEnabled())
            return;
        seen = true;
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(room.contains(w->frameGeometry()))
            << w->frameGeometry().width() << "x" << w->frameGeometry().height();
        EXPECT_EQ(test::unreachableButtons(w), QStringList());
        EXPECT_TRUE(test::reachable(w->findChild<QTreeWidget*>("ListView1")));
        QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
    };
    char buffer[1000] = {};
    connectFn(nullptr, "", buffer, {0, 0, 1600, 1000}, 1);
    EXPECT_TRUE(seen);
}

// A stick that takes every message and answers none: asking it for a channel takes seconds,
// on the link's thread. The window keeps running meanwhile and "Abbruch" closes it at once:
// no "Verbindungsfehler" follows after it closed.
TEST_F(VxImportWindows, AbbruchClosesTheWindowWhileAMuteStickIsAsked) {
    device({20});
    startSim("100", "mute");
    shell::TMainForm& f = form(2);
    Driver driver;
    int looks = 0;
    bool clicked = false;
    driver.onWindow = [&](QDialog* w) {
        // After the window has run for a while, the user gives up.
        if (++looks == 10 && !clicked) {
            clicked = true;
            QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
        }
    };
    f.FileConnect();
    EXPECT_TRUE(clicked);
    // A window whose thread waited for the stick would show "Verbindungsfehler" before it closed.
    EXPECT_TRUE(driver.everyMessage.isEmpty()) << driver.everyMessage.join("|").toStdString();
    EXPECT_EQ(leftBehind(), 0);
}

// The stick is pulled out while the program runs and no window is open: the next import says
// so, keeps no dead line open, and once the stick is back the import after it works without a
// restart of the program.
TEST_F(VxImportWindows, AStickPulledOutIsSaidAndOpenedAfreshNextTime) {
    device({20});
    startSim();
    shell::TMainForm& f = form(2);
    Driver driver;
    f.FileConnect();
    ASSERT_TRUE(driver.messages.isEmpty()) << driver.messages.join("|").toStdString();
    ASSERT_TRUE(fs::exists(root_ / "data" / "Connect.daz"));
    for (auto* w : children<vx::TVX2007DataWin>())
        w->close();

    const std::string tty = sim_->path();
    pullOut();
    std::ofstream(root_ / "data" / "Connect.daz") << "old archive";
    f.FileConnect();
    ASSERT_EQ(driver.messages.size(), 1);
    EXPECT_EQ(driver.messages[0],
              "Verbindungsfehler\n\nDer ANT-USB-Stick ist nicht mehr angeschlossen. Stecken Sie ihn "
              "ein und versuchen Sie es erneut.");
    EXPECT_EQ(readFile(root_ / "data" / "Connect.daz"), "old archive");
    EXPECT_EQ(openOn(tty), 0);

    // Plugged in again (as another tty): the next import opens it.
    driver.messages.clear();
    startSim();
    f.FileConnect();
    ASSERT_EQ(driver.messages.size(), 1) << driver.messages.join("|").toStdString();
    EXPECT_TRUE(saysKeptAside(driver.messages[0])) << driver.messages[0].toStdString();
    EXPECT_NE(readFile(root_ / "data" / "Connect.daz"), "old archive");
}

// F1 in either window opens its own help page, which exists beside the program.
TEST_F(VxImportWindows, F1OpensTheWindowsOwnHelpPage) {
    startSim("100", "absent");
    shell::TMainForm& f = form(2);
    Driver driver;
    QString page;
    driver.onWindow = [&](QDialog* w) {
        if (!page.isEmpty())
            return;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &f1);
        for (QWidget* h : QApplication::allWidgets())
            if (auto* help = qobject_cast<shell::THelpWindow*>(h))
                page = help->browser()->source().toString();
        QTimer::singleShot(0, w->findChild<QPushButton*>("btnExit"), &QPushButton::click);
    };
    f.FileConnect();
    EXPECT_EQ(page, "vx-einlesen.html");
    page.clear();
    f.mnuVXServClick();
    EXPECT_EQ(page, "vx-service.html");
    for (const char* name : {"vx-einlesen.html", "vx-service.html"})
        EXPECT_TRUE(QFileInfo::exists(QString(VELODAT_BIN_DIR "/help/") + name)) << name;
}

} // namespace
} // namespace vd::vximport
