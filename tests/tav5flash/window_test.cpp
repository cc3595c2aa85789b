// The flasher library called by name: English texts, a file that is no firmware, a silent
// device, no file at all, and the USB cable found by its description.
#include "window_user.h"

namespace vd::tav5flash {
namespace {

// Drives the flasher through its exported functions, the way a host program does. SetUp loads the
// library, fetches the entry points and checks the version number. A test creates its User before
// the call, because the call returns only when the window is done with; what the window showed is
// then read from user.seen. The COM tests reach their port through an ini file, the USB test
// through a fake device tree. The update calls here return 2, also when the run failed.
class FlasherLibrary : public FlasherWindow {
protected:
    void SetUp() override {
        FlasherWindow::SetUp();
        lib_ = platform::Library(VELODAT_BIN_DIR, "ZirkoFirmFlash.dll");
        // A failed ASSERT in SetUp keeps the test body from running, so the entry points are not
        // called while they are null.
        ASSERT_TRUE(lib_.loaded());
        update_ = lib_.function<platform::UpdateTav5Fn>("UpdateTav5");
        updateUsb_ = lib_.function<platform::UpdateTav5ViaUSBFn>("UpdateTav5ViaUSB");
        auto version = lib_.function<std::int32_t (*)()>("GetVers");
        ASSERT_TRUE(update_ && updateUsb_ && version);
        EXPECT_EQ(version(), 101);
    }
    // The function pointers below lead into this library, so it must stay loaded as long as they
    // are used.
    platform::Library lib_;
    platform::UpdateTav5Fn update_ = nullptr;
    platform::UpdateTav5ViaUSBFn updateUsb_ = nullptr;
    const platform::HostRect host_{0, 0, 1000, 800};
};

TEST_F(FlasherLibrary, AFileThatIsNoFirmwareLeavesOnlyTheTestAndASilentDeviceEndsIt) {
    test::SimProcess sim(kSim, {"tav5-boot", "--fault", "silent"});
    writeIni("[PORTS]\nCOM3=" + sim.path() + "\n");
    // The call takes no ini path, so the environment names the file that maps COM3 to the
    // simulator. It is unset right after the call, before a failing ASSERT could leave the test
    // with it still set.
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
    // Port 99 is not shown as such: the panel below falls back to COM1.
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
        // The inner scope destroys this cable tree before the empty one is set up, so the second
        // call cannot find the first cable.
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
    // The return value is the same as for the good run above; only the box and the log tell that
    // this one failed.
    EXPECT_EQ(updateUsb_(nullptr, "", "", &host_, 1, 9600), 2);
    ASSERT_TRUE(nobody.done);
    EXPECT_TRUE(nobody.seen.boxes.contains("FT_OpenEx - Device not found..."))
        << nobody.seen.boxes.join("|").toStdString();
    EXPECT_TRUE(nobody.seen.log.contains("UpdateFlash:  [ERROR]"));
    EXPECT_EQ(nobody.seen.panels[1], "");
}

// A port whose tty is not there, for an update and for the connection test: the box says why in
// the window's language, never in the system's English.
TEST_F(FlasherLibrary, APortThatIsNotThereIsToldInTheWindowsLanguage) {
    // Nothing creates this file, so opening COM3 fails in all four runs below, two languages times
    // two actions.
    writeIni("[PORTS]\nCOM3=" + path("no-such-tty").toStdString() + "\n");
    const QString where = "COM3 (" + path("no-such-tty") + ")";
    // Language 0 is German and 1 is English. The reason must stand in each box, the advice in the
    // last one.
    const struct {
        int language;
        QString reason;
        const char* advice;
    } cases[] = {{0, where + " gibt es nicht.", "Ist das Kabel angeschlossen"},
                 {1, where + " does not exist.", "Is the cable plugged in"}};
    for (const auto& c : cases) {
        for (const User::Act& act : {User::Act(flashAll), User::Act(testConnection)}) {
            SCOPED_TRACE(c.language);
            qputenv("VELODAT_INI", path("Velodat.INI").toLocal8Bit());
            User user(kFirmware, act);
            EXPECT_EQ(update_(nullptr, dir_.path().toLocal8Bit().constData(), 3, &host_,
                              c.language, 9600),
                      2);
            qunsetenv("VELODAT_INI");
            ASSERT_TRUE(user.done);
            ASSERT_FALSE(user.seen.boxes.isEmpty());
            for (const QString& box : user.seen.boxes) {
                EXPECT_TRUE(box.contains(c.reason)) << box.toStdString();
                // These are the words of ComFlashPort's own errorText, which must not reach the
                // user.
                EXPECT_FALSE(box.contains("no such device")) << box.toStdString();
            }
            EXPECT_TRUE(user.seen.boxes.last().contains(c.advice))
                << user.seen.boxes.last().toStdString();
        }
    }
}

} // namespace
} // namespace vd::tav5flash
