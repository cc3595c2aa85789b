/*
 * Checks how settings, display units and user data travel between INI text and their structs. The
 * tests feed an IniFile, read it with readSettings() or readUser(), and for the way back write the
 * structs and read them again. Units travel in a separate TUnits object, which the same read fills
 * and the same write stores. Defaults for absent keys, Windows line ends and flags in signed and
 * unsigned form are covered too.
 */
#include "shell/core/settings.h"

#include <gtest/gtest.h>

#include "platform/ini.h"

using vd::platform::IniFile;
using vd::shell::Settings;
using vd::shell::UserSettings;
using vd::tour::TUnits;

namespace {

// Parses the text in memory, so the tests that use it need no file on disk.
IniFile iniFrom(const char* text) {
    IniFile ini;
    ini.setText(text);
    return ini;
}

TEST(Settings, FirstRunUsesDefaultsAndWritesTset) {
    // An empty IniFile stands for the first run: the values checked below all come from the
    // defaults.
    IniFile ini;
    TUnits units;
    Settings s = vd::shell::readSettings(ini, units);
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.DeviceMode, 3);
    EXPECT_EQ(s.AskDevice, 2);
    EXPECT_EQ(s.Baud, 4800);
    EXPECT_EQ(s.RawFile, 0);
    EXPECT_EQ(s.Filter, 0);
    EXPECT_EQ(s.BackupName, "");
    EXPECT_EQ(s.LogoName, "");

    vd::shell::writeSettings(ini, s, units);
    // FLAGS=-2147483648 is the name bit, 0x80000000, written as a signed 32-bit number. TSET=1 is
    // written along with MODE and DEVICE, because a later read ignores those two without it.
    EXPECT_EQ(ini.text(), "[OPTIONS]\nCOM=1\nFLAGS=-2147483648\nBACKUP=\nBITMAP=\nRAWFILE=0\n"
                          "FILTER=0\n\n[DEVICE]\nTSET=1\nMODE=3\nDEVICE=2\nBaud=4800\n\n"
                          "[REGION]\nALTI=0\nDIST=0\nTEMP=0\nDATE=0\n");
}

TEST(Settings, AbsentFlagsMeanNamesInDiagramOnly) {
    TUnits units;
    Settings s = vd::shell::readSettings(iniFrom("[OPTIONS]\nCOM=2\n"), units);
    EXPECT_EQ(s.Flags, vd::shell::kOptNamesInDiagram);
    EXPECT_FALSE(s.Flags & vd::shell::kOptBackup);
    EXPECT_FALSE(s.Flags & vd::shell::kOptPrintLandscape);
    EXPECT_FALSE(s.Flags & vd::shell::kOptPrintLogo);
    EXPECT_FALSE(s.Flags & vd::shell::kOptBlackWhite);
}

TEST(Settings, ModeAndDeviceCountOnlyAfterTset) {
    // 3 and 2 are the defaults for mode and device. In these cases the values from the text count
    // just where TSET is 1.
    struct Case {
        const char* text;
        int mode, device;
    } cases[] = {
        {"[DEVICE]\nMODE=1\nDEVICE=0\n", 3, 2}, // never written by this program
        {"[DEVICE]\nTSET=0\nMODE=1\nDEVICE=0\n", 3, 2},
        {"[DEVICE]\nTSET=1\nMODE=1\nDEVICE=0\n", 1, 0},
        {"[DEVICE]\nTSET=yes\nMODE=1\n", 3, 2}, // no digits reads as 0
        {"[DEVICE]\nTSET=1\n", 3, 2},           // written, then removed by hand
    };
    for (const auto& c : cases) {
        TUnits units;
        Settings s = vd::shell::readSettings(iniFrom(c.text), units);
        EXPECT_EQ(s.DeviceMode, c.mode) << c.text;
        EXPECT_EQ(s.AskDevice, c.device) << c.text;
    }
}

TEST(Settings, WindowsFileReadsBack) {
    IniFile ini;
    // ASSERT stops the test if the file cannot be loaded; the checks below would otherwise report
    // a long list of defaults as wrong values.
    ASSERT_TRUE(ini.load(std::string(VELODAT_TEST_DATA) + "/settings/windows.ini"));
    TUnits units;
    Settings s = vd::shell::readSettings(ini, units);
    EXPECT_EQ(s.ComPort, 3);
    EXPECT_EQ(s.Flags, 7u);
    EXPECT_EQ(s.BackupName, "tour.bak");
    EXPECT_EQ(s.LogoName, "C:\\Bilder\\Logo Team.bmp");
    EXPECT_EQ(s.DeviceMode, 0);
    EXPECT_EQ(s.AskDevice, 1);
    EXPECT_EQ(s.Baud, 9600);
    EXPECT_TRUE(units.feet());
    EXPECT_TRUE(units.miles());
    EXPECT_FALSE(units.fahrenheit());
    // Reading sets the starting point; it is no change for the windows to follow.
    EXPECT_FALSE(units.TakeChanged());

    UserSettings u = vd::shell::readUser(ini);
    EXPECT_EQ(u.Name, "M\u00fcller");
    EXPECT_EQ(u.FirstName, "J\u00f6rg");
    EXPECT_EQ(u.BodyWeight, "82");
    EXPECT_EQ(u.MatWeight, "10");
    EXPECT_EQ(u.UHeart, "150");
    EXPECT_EQ(u.LHeart, "110");
}

TEST(Settings, WriteThenReadGivesTheSameValues) {
    Settings s;
    // The values include some that a careless write or read would damage: a negative port, leading
    // spaces in a name and a window left of the screen's origin.
    s.ComPort = -1;
    s.Flags = vd::shell::kOptBackup | vd::shell::kOptBlackWhite;
    s.BackupName = "  sicher.bak";
    s.LogoName = "/home/a/logo.bmp";
    s.RawFile = 1;
    s.Filter = 3;
    s.DeviceMode = 2;
    s.AskDevice = 1;
    s.Baud = 9600;
    s.TimeZone = "Europe/Berlin";
    s.MainWindow = {-20, 40, 800, 500};
    s.MainMaximized = true;
    TUnits units;
    units.SetTempUnit(1);
    units.SetDateFormat(1);

    IniFile ini;
    vd::shell::writeSettings(ini, s, units);
    // Read into a second TUnits; reusing the first would pass even if the units were not stored.
    TUnits back;
    Settings r = vd::shell::readSettings(ini, back);
    EXPECT_EQ(r.ComPort, s.ComPort);
    EXPECT_EQ(r.Flags, s.Flags);
    EXPECT_EQ(r.BackupName, s.BackupName);
    EXPECT_EQ(r.LogoName, s.LogoName);
    EXPECT_EQ(r.RawFile, 1);
    EXPECT_EQ(r.Filter, 3);
    EXPECT_EQ(r.DeviceMode, 2);
    EXPECT_EQ(r.AskDevice, 1);
    EXPECT_EQ(r.Baud, 9600);
    EXPECT_EQ(r.TimeZone, "Europe/Berlin");
    EXPECT_EQ(r.MainWindow, s.MainWindow);
    EXPECT_TRUE(r.MainMaximized);
    EXPECT_TRUE(back.fahrenheit());
    EXPECT_TRUE(back.usDate());
    EXPECT_FALSE(back.feet());
}

TEST(Settings, UnsignedFlagsTextReadsAsTheSameBits) {
    TUnits units;
    // 3221225473 is 0xC0000001 and does not fit a signed 32-bit integer. It must give the same
    // bits as the signed form of that value, -1073741823.
    Settings s = vd::shell::readSettings(iniFrom("[OPTIONS]\nFLAGS=3221225473\n"), units);
    EXPECT_EQ(s.Flags, 0xC0000001u);
}

TEST(Settings, UserSectionRoundTripKeepsOtherSections) {
    IniFile ini;
    ini.setText("[OPTIONS]\r\nCOM=5\r\n");
    UserSettings u;
    u.Name = "Gr\u00e4f";
    // The quotation marks are part of the value and must survive; a reader that strips quotes
    // around a value would lose them.
    u.Union = "\"RSV\"";
    u.BodyWeight = "70";
    u.UHeart = "170";
    vd::shell::writeUser(ini, u);

    // Parsing the written text again checks the text format itself, not just what the first object
    // holds in memory.
    IniFile again;
    again.setText(ini.text());
    UserSettings r = vd::shell::readUser(again);
    EXPECT_EQ(r.Name, u.Name);
    EXPECT_EQ(r.Union, u.Union);
    EXPECT_EQ(r.BodyWeight, "70");
    EXPECT_EQ(r.UHeart, "170");
    // The test did not set this one, so 110 comes from the default.
    EXPECT_EQ(r.LHeart, "110");
    EXPECT_EQ(again.get("OPTIONS", "COM", ""), "5");
}

} // namespace

namespace {

// The open dialog's folder and the recent files: newest first, each once, at most eight; a
// list that shrinks leaves no stale entries behind.
TEST(Settings, RecentFilesAndOpenFolder) {
    // Adding 1 to 10 leaves 10 down to 3. Adding 5 again moves it to the front instead of
    // repeating it: 5, 10, 9, 8, 7, 6, 4, 3.
    Settings s;
    for (int i = 1; i <= 10; ++i)
        vd::shell::addRecentFile(s, "/t/" + std::to_string(i) + ".tur");
    vd::shell::addRecentFile(s, "/t/5.tur");
    ASSERT_EQ(s.RecentFiles.size(), 8u);
    EXPECT_EQ(s.RecentFiles[0], "/t/5.tur");
    EXPECT_EQ(s.RecentFiles[1], "/t/10.tur");
    EXPECT_EQ(s.RecentFiles[7], "/t/3.tur");
    s.OpenDir = "/t";

    IniFile ini;
    TUnits units;
    vd::shell::writeSettings(ini, s, units);
    Settings back = vd::shell::readSettings(ini, units);
    EXPECT_EQ(back.RecentFiles, s.RecentFiles);
    EXPECT_EQ(back.OpenDir, "/t");

    // The INI still holds eight entries from the first write. Writing two must remove the other
    // six, or the next read would bring them back.
    back.RecentFiles.resize(2);
    vd::shell::writeSettings(ini, back, units);
    EXPECT_EQ(vd::shell::readSettings(ini, units).RecentFiles, back.RecentFiles);
}

} // namespace
