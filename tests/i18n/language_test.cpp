// The language the program speaks: the choice in the settings file, else the system's locale;
// the numbers the libraries get; and a start under a locale with no settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "platform/ini.h"
#include "shell/core/language.h"
#include "shell/core/settings.h"
#include "shell/ui/language_setup.h"
#include "shell/ui/main_form.h"

namespace vd::shell {
namespace {

TEST(Language, SettingWinsOverTheLocaleWhichGivesEnglishForAnyOtherLanguage) {
    struct Case {
        const char* setting;
        const char* locale;
        Language expected;
    };
    const Case cases[] = {
        {"", "de_DE.UTF-8", Language::German},  {"", "de_AT", Language::German},
        {"", "de", Language::German},           {"", "fr_FR.UTF-8", Language::French},
        {"", "fr_CA@euro", Language::French},   {"", "en_GB.UTF-8", Language::English},
        {"", "it_IT.UTF-8", Language::English}, {"", "C", Language::English},
        {"", "POSIX", Language::English},       {"", "", Language::English},
        {"", "deu", Language::English},         {"en", "de_DE.UTF-8", Language::English},
        {"fr", "C", Language::French},          {"de", "fr_FR", Language::German},
        {"xx", "fr_FR", Language::French},      {"DE", "en_US", Language::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosenLanguage(c.setting, c.locale), c.expected)
            << "setting '" << c.setting << "', locale '" << c.locale << "'";
}

TEST(Language, LibrariesGetTheirOwnNumbersAndTheFlasherEnglishForFrench) {
    EXPECT_EQ(importLanguageNumber(Language::German), 1);
    EXPECT_EQ(importLanguageNumber(Language::English), 2);
    EXPECT_EQ(importLanguageNumber(Language::French), 3);
    EXPECT_EQ(setupLanguageNumber(Language::French), 3);
    EXPECT_EQ(flasherLanguageNumber(Language::German), 0);
    EXPECT_EQ(flasherLanguageNumber(Language::English), 1);
    EXPECT_EQ(flasherLanguageNumber(Language::French), 1);
}

// The choice survives the settings file; an unknown value written by hand reads as automatic; a
// file that never had a choice gets none, and going back to automatic is kept.
TEST(Language, KeptInTheSettingsFile) {
    tour::TUnits units;
    platform::IniFile ini;
    Settings s;
    writeSettings(ini, s, units);
    EXPECT_EQ(ini.get("OPTIONS", "LANGUAGE", "missing"), "missing");
    s.Language = "fr";
    writeSettings(ini, s, units);
    EXPECT_EQ(ini.get("OPTIONS", "LANGUAGE", "?"), "fr");
    EXPECT_EQ(readSettings(ini, units).Language, "fr");
    ini.set("OPTIONS", "LANGUAGE", "klingon");
    EXPECT_EQ(readSettings(ini, units).Language, "");
    s.Language.clear();
    writeSettings(ini, s, units);
    EXPECT_EQ(ini.get("OPTIONS", "LANGUAGE", "missing"), "");
}

// Run by ctest under LANG=en_US.UTF-8 and LANG=de_DE.UTF-8 with VD_EXPECT_FILE_MENU set to the
// File menu's title the start must show; skipped otherwise.
TEST(Language, StartWithoutSettingsFileFollowsTheSystemLocale) {
    const QByteArray expected = qgetenv("VD_EXPECT_FILE_MENU");
    if (expected.isEmpty())
        GTEST_SKIP() << "run by ctest with a locale";
    static int argc = 1;
    static char name[] = "i18n_language_test";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("Velodat.INI");
    applyLanguage(ini, VELODAT_BIN_DIR);
    TMainForm form({ini, dir.path(), VELODAT_BIN_DIR}, false);
    auto* file = form.findChild<QMenu*>("FileMenu");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), QString::fromUtf8(expected));
    // F1 opens the help in the same language.
    EXPECT_EQ(QFileInfo(helpFolder(VELODAT_BIN_DIR)).fileName(),
              QString::fromUtf8(qgetenv("VD_EXPECT_HELP_FOLDER")));
}

// Every help page has its English and French page under the same name, so that F1 finds the
// page of a window whatever the language.
TEST(Language, EveryHelpPageInEveryLanguage) {
    const QDir german(VELODAT_TEST_DATA "/../../docs/help");
    const QStringList pages = german.entryList({"*.html"}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const char* lang : {"en", "fr"})
        EXPECT_EQ(QDir(german.filePath(lang)).entryList({"*.html"}, QDir::Files), pages) << lang;
}

} // namespace
} // namespace vd::shell
