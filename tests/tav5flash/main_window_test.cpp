// The main window's "TAV5 Firmware aktualisieren..." end to end: it loads the flasher library by
// name, the user picks a firmware file and flashes a simulated TAV5 on a pseudo-terminal.
#include "window_user.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>

#include "shell/ui/help_window.h"

namespace vd::tav5flash {
namespace {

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

// A run that fails in the data processor: the log's last line and the box say that neither
// processor was flashed and what to do, and the meter keeps the pages still to go. F1 opens the
// flasher's own help page, and the open dialog starts in the data folder, then where the user
// last took a firmware file from.
TEST_F(FlasherWindow, AFailedRunSaysWhatWasFlashedAndF1OpensTheFlashersPage) {
    test::SimProcess sim(kSim, {"tav5-boot", "--baud", "9600", "--fault", "fail-page", "--page",
                                "3", "--times", "50"});
    ASSERT_FALSE(sim.path().empty());
    writeIni("[OPTIONS]\nCOM=7\n[DEVICE]\nBaud=9600\n[PORTS]\nCOM7=" + sim.path() + "\n");
    qputenv("VELODAT_INI", path("Velodat.INI").toLocal8Bit());
    shell::TMainForm main({path("Velodat.INI"), dir_.path(), VELODAT_BIN_DIR}, false);
    QString helpPage;
    auto user = std::make_unique<User>(kFirmware, [&](QWidget* w, int& stage) {
        if (stage == 0) {
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(w, &f1);
            if (auto* help = w->findChild<shell::THelpWindow*>("HelpWindow")) {
                helpPage = help->browser()->source().toString();
                help->close();
            }
        }
        return flashAll(w, stage);
    });
    main.FileTAV5ProFwUpdateClick();
    ASSERT_TRUE(user->done);
    const Seen s = user->seen;
    EXPECT_EQ(helpPage, "tav5-flasher.html");
    EXPECT_EQ(user->dialogFolder, QDir(dir_.path()).absolutePath());
    user.reset();

    const QStringList lines = s.log.trimmed().split('\n');
    EXPECT_EQ(lines.last(), "--- Update Process FAILED: device answered CMD_ACK_error_chksum; "
                            "Data Processor NOT flashed, Main Processor NOT flashed ---");
    EXPECT_EQ(s.meter, 12 - 3);
    ASSERT_EQ(s.boxes.size(), 1);
    EXPECT_EQ(s.boxes[0], "Die Firmware-Aktualisierung ist fehlgeschlagen.\n"
                          "Der TAV5 hat einen Befehl abgelehnt (CMD_ACK_error_chksum).\n\n"
                          "Datenprozessor: NICHT aktualisiert\n"
                          "Hauptprozessor: NICHT aktualisiert\n\n"
                          "Schließen Sie das Kabel an, schalten Sie den TAV5 in den PC-Connect "
                          "Modus und starten Sie die Aktualisierung erneut. Bis dahin ist die "
                          "Firmware des TAV5 unvollständig.");
    EXPECT_TRUE(s.startEnabled);

    // The next time the dialog starts where the firmware file was taken from.
    User again(QString(), [](QWidget*, int&) { return true; });
    main.FileTAV5ProFwUpdateClick();
    EXPECT_EQ(again.dialogFolder, QFileInfo(kFirmware).absolutePath());
    qunsetenv("VELODAT_INI");
}

// Closing the window during an update asks first; "Weiter" lets the run go on to its end, and
// only "Abbrechen" stops it and closes the window. A text without its closing "q" line is sent
// only after the user said yes.
TEST_F(FlasherWindow, ClosingMidRunAsksAndOnlyAbbrechenStopsIt) {
    test::SimProcess sim(kSim, {"tav5-boot", "--baud", "9600"});
    ASSERT_FALSE(sim.path().empty());
    writeIni("[OPTIONS]\nCOM=7\n[DEVICE]\nBaud=9600\n[PORTS]\nCOM7=" + sim.path() + "\n");
    const auto plain = fileBytes(VELODAT_TEST_DATA "/tav5flash/two_sections.TiHex");
    const std::string whole(plain.begin(), plain.end());
    std::ofstream(path("cut.TiHex").toStdString()) << whole.substr(0, whole.rfind('q'));
    shell::TMainForm main({path("Velodat.INI"), dir_.path(), VELODAT_BIN_DIR}, false);
    for (const char* answer : {"Weiter", "Abbrechen"}) {
        SCOPED_TRACE(answer);
        bool closedDuringRun = false;
        // Start and close are clicked from the event loop, not from inside the user's tick, so
        // that the tick can answer the questions they bring up.
        User user(path("cut.TiHex"), [&](QWidget* w, int& stage) {
            if (stage == 0 && button(w, "btnStartUpdate")->isEnabled()) {
                QTimer::singleShot(0, button(w, "btnStartUpdate"), &QPushButton::click);
                stage = 1;
            } else if (stage == 1 && w->findChild<QPlainTextEdit*>("memLog")
                                         ->toPlainText()
                                         .contains("CMD_UPDT_write_buffer")) {
                stage = 2;
                closedDuringRun = true;
                QTimer::singleShot(0, w, &QWidget::close);
            }
            return stage == 2 && button(w, "btnStartUpdate")->isEnabled();
        });
        user.boxAnswers = {"Yes", answer};
        main.FileTAV5ProFwUpdateClick();
        EXPECT_TRUE(closedDuringRun);
        const Seen& s = user.seen;
        ASSERT_GE(user.seen.boxes.size(), 2) << s.boxes.join("|").toStdString();
        EXPECT_TRUE(s.boxes[0].startsWith(QString::fromUtf8("Die Firmware-Datei endet ohne")));
        EXPECT_TRUE(s.boxes[1].startsWith(QString::fromUtf8("Die Aktualisierung läuft noch.")));
        if (QString(answer) == "Weiter") {
            ASSERT_TRUE(user.done) << "the window stayed and the run went on";
            EXPECT_EQ(s.log.count("UpdateFlash:  [OK]"), 2);
        } else {
            EXPECT_FALSE(user.done) << "the window closed at once";
        }
    }
}

} // namespace
} // namespace vd::tav5flash
