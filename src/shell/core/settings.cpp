/*
 * Moves the settings between the INI file and the Settings, TUnits and UserSettings objects.
 * readSettings and writeSettings are a pair: a key or default changed in one has to fit the other,
 * and several keys are written only under a condition, so that a file that never had them does not
 * gain them. The unit choices go to the caller's TUnits instead of Settings. The rider's data has
 * its own pair, readUser and writeUser.
 */
#include "shell/core/settings.h"

#include <string>

#include "platform/ini.h"
#include "shell/core/language.h"

namespace vd::shell {

namespace {

// The default is text as well and goes through the same conversion as a stored value.
int readInt(const platform::IniFile& ini, const char* section, const char* key, const char* def) {
    return platform::IniFile::leadingInt(ini.get(section, key, def));
}

void writeInt(platform::IniFile& ini, const char* section, const char* key, long long v) {
    ini.set(section, key, std::to_string(v));
}

// The slots count from 1, while the RecentFiles vector counts from 0.
std::string recentKey(std::size_t i) {
    return "RECENT" + std::to_string(i);
}

} // namespace

Settings readSettings(const platform::IniFile& ini, tour::TUnits& units) {
    Settings s;
    s.ComPort = readInt(ini, "OPTIONS", "COM", "1");
    // Bit 31 makes the stored number negative: the default -2147483648 becomes 0x80000000, which
    // is kOptNamesInDiagram.
    s.Flags = static_cast<std::uint32_t>(readInt(ini, "OPTIONS", "FLAGS", "-2147483648"));
    s.BackupName = ini.get("OPTIONS", "BACKUP", "");
    s.LogoName = ini.get("OPTIONS", "BITMAP", "");
    s.RawFile = readInt(ini, "OPTIONS", "RAWFILE", "0");
    s.Filter = readInt(ini, "OPTIONS", "FILTER", "0");
    // A code other than "de", "en" or "fr" becomes empty here, which means automatic.
    s.Language = languageSetting(ini.get("OPTIONS", "LANGUAGE", ""));

    // "TSET" 0: "MODE" and "DEVICE" were never written, so they keep their first-run values.
    if (readInt(ini, "DEVICE", "TSET", "0") != 0) {
        s.DeviceMode = readInt(ini, "DEVICE", "MODE", "3");
        s.AskDevice = readInt(ini, "DEVICE", "DEVICE", "2");
    }
    // Read whatever "TSET" says, unlike the two keys above.
    s.Baud = readInt(ini, "DEVICE", "Baud", "4800");

    s.OpenDir = ini.get("FILES", "OPENDIR", "");
    // Empty slots are passed over and the order is kept, so RECENT1 and RECENT3 alone give a list
    // of two.
    for (std::size_t i = 1; i <= kMaxRecentFiles; ++i) {
        std::string file = ini.get("FILES", recentKey(i), "");
        if (!file.empty())
            s.RecentFiles.push_back(std::move(file));
    }

    // A missing place reads as width and height 0, which writeSettings takes as never placed.
    s.MainWindow = {readInt(ini, "WINDOW", "LEFT", "0"), readInt(ini, "WINDOW", "TOP", "0"),
                    readInt(ini, "WINDOW", "WIDTH", "0"), readInt(ini, "WINDOW", "HEIGHT", "0")};
    s.MainMaximized = readInt(ini, "WINDOW", "MAXIMIZED", "0") != 0;

    units.SetAltiUnit(readInt(ini, "REGION", "ALTI", "0"));
    units.SetDistUnit(readInt(ini, "REGION", "DIST", "0"));
    units.SetTempUnit(readInt(ini, "REGION", "TEMP", "0"));
    units.SetDateFormat(readInt(ini, "REGION", "DATE", "0"));
    s.TimeZone = ini.get("REGION", "TIMEZONE", "");
    // The choice read is the starting point, not a change the windows must follow.
    units.TakeChanged();
    return s;
}

void writeSettings(platform::IniFile& ini, const Settings& s, const tour::TUnits& units) {
    writeInt(ini, "OPTIONS", "COM", s.ComPort);
    // Written as the signed 32-bit number the Windows program wrote ("-2147483648").
    writeInt(ini, "OPTIONS", "FLAGS", static_cast<std::int32_t>(s.Flags));
    ini.set("OPTIONS", "BACKUP", s.BackupName);
    ini.set("OPTIONS", "BITMAP", s.LogoName);
    writeInt(ini, "OPTIONS", "RAWFILE", s.RawFile);
    writeInt(ini, "OPTIONS", "FILTER", s.Filter);
    // Written once a language was chosen, so that a file without the choice stays as it was.
    // (A value never holds a line break, so "\n" tells a missing key.)
    if (!s.Language.empty() || ini.get("OPTIONS", "LANGUAGE", "\n") != "\n")
        ini.set("OPTIONS", "LANGUAGE", s.Language);

    // From now on readSettings takes "MODE" and "DEVICE" from the file instead of the first-run
    // values.
    ini.set("DEVICE", "TSET", "1");
    writeInt(ini, "DEVICE", "MODE", s.DeviceMode);
    writeInt(ini, "DEVICE", "DEVICE", s.AskDevice);
    writeInt(ini, "DEVICE", "Baud", s.Baud);

    // Without a size the section is left alone, so a place stored earlier survives.
    if (s.MainWindow.width > 0 && s.MainWindow.height > 0) {
        writeInt(ini, "WINDOW", "LEFT", s.MainWindow.x);
        writeInt(ini, "WINDOW", "TOP", s.MainWindow.y);
        writeInt(ini, "WINDOW", "WIDTH", s.MainWindow.width);
        writeInt(ini, "WINDOW", "HEIGHT", s.MainWindow.height);
        writeInt(ini, "WINDOW", "MAXIMIZED", s.MainMaximized ? 1 : 0);
    }

    writeInt(ini, "REGION", "ALTI", units.AltiUnit());
    writeInt(ini, "REGION", "DIST", units.DistUnit());
    writeInt(ini, "REGION", "TEMP", units.TempUnit());
    writeInt(ini, "REGION", "DATE", units.DateFormat());
    // Written only once chosen, so a settings file of the Windows program keeps its keys.
    if (!s.TimeZone.empty() || !ini.get("REGION", "TIMEZONE", "").empty())
        ini.set("REGION", "TIMEZONE", s.TimeZone);

    // Looked up before anything in "FILES" is set, as the writes below would change the answer.
    // The first slot stands for the list because the slots are filled from 1 upwards.
    const bool hadFiles = !ini.get("FILES", "OPENDIR", "").empty() ||
                          !ini.get("FILES", recentKey(1), "").empty();
    // This return leaves the whole function, so keys of other sections have to be written above
    // it.
    if (!hadFiles && s.OpenDir.empty() && s.RecentFiles.empty())
        return;
    ini.set("FILES", "OPENDIR", s.OpenDir);
    for (std::size_t i = 1; i <= kMaxRecentFiles; ++i) {
        const std::string file = i <= s.RecentFiles.size() ? s.RecentFiles[i - 1] : "";
        // An empty value is written only over a slot that holds something. With two files in the
        // list and an old RECENT3, that slot is blanked, but a missing RECENT4 is not created.
        if (!file.empty() || !ini.get("FILES", recentKey(i), "").empty())
            ini.set("FILES", recentKey(i), file);
    }
}

void addRecentFile(Settings& s, const std::string& path) {
    // Removing the path first turns a repeat into a move: opening B with A, B, C listed gives B,
    // A, C. Paths are compared as exact text, so two spellings of one file are two entries.
    std::erase(s.RecentFiles, path);
    s.RecentFiles.insert(s.RecentFiles.begin(), path);
    if (s.RecentFiles.size() > kMaxRecentFiles)
        s.RecentFiles.resize(kMaxRecentFiles);
}

// Each default is the value a fresh UserSettings already has, so a missing key changes nothing.
UserSettings readUser(const platform::IniFile& ini) {
    UserSettings u;
    u.Name = ini.get("USER", "NAME", u.Name);
    u.FirstName = ini.get("USER", "FIRSTNAME", u.FirstName);
    u.Birthday = ini.get("USER", "BIRTHDAY", u.Birthday);
    u.Union = ini.get("USER", "UNION", u.Union);
    u.BodyWeight = ini.get("USER", "BODYWEIGHT", u.BodyWeight);
    u.Material = ini.get("USER", "MATERIAL", u.Material);
    u.MatWeight = ini.get("USER", "MATWEIGHT", u.MatWeight);
    u.UHeart = ini.get("USER", "UHEART", u.UHeart);
    u.LHeart = ini.get("USER", "LHEART", u.LHeart);
    // "RESTHEART", "MAXHEART" and "SEX" are read here but not set by writeUser, which leaves them
    // in the file as they are.
    u.RestHeart = ini.get("USER", "RESTHEART", u.RestHeart);
    u.MaxHeart = ini.get("USER", "MAXHEART", u.MaxHeart);
    u.Sex = ini.get("USER", "SEX", u.Sex);
    return u;
}

void writeUser(platform::IniFile& ini, const UserSettings& u) {
    ini.set("USER", "NAME", u.Name);
    ini.set("USER", "FIRSTNAME", u.FirstName);
    ini.set("USER", "BIRTHDAY", u.Birthday);
    ini.set("USER", "UNION", u.Union);
    ini.set("USER", "BODYWEIGHT", u.BodyWeight);
    ini.set("USER", "MATERIAL", u.Material);
    ini.set("USER", "MATWEIGHT", u.MatWeight);
    ini.set("USER", "UHEART", u.UHeart);
    ini.set("USER", "LHEART", u.LHeart);
}

} // namespace vd::shell
