// The main window's "TAV5 Firmware aktualisieren..." end to end: it loads the flasher library by
// name, the user picks a firmware file and flashes a simulated TAV5 on a pseudo-terminal.
#include "window_user.h"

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

} // namespace
} // namespace vd::tav5flash
