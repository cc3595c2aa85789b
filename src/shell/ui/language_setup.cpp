/*
 * Chooses the session's language once and makes Qt use it. applyLanguage combines the stored
 * setting with the system's locale, sets the default locale and installs the translators. It keeps
 * the result in applied, which the other functions read, so it has to run before texts are
 * translated and before a help folder is asked for.
 */
#include "shell/ui/language_setup.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/app_paths.h"
#include "platform/ini.h"
#include "shell/core/settings.h"

namespace vd::shell {

namespace {

// Written by applyLanguage alone; everything else here just reads it.
Language applied = Language::German;

// The application object owns the translator, because installing does not take ownership and the
// translator must live as long as texts are looked up. One that finds no file is deleted at once,
// and the texts stay as they are in the code.
void install(const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QLocale localeOf(Language language) {
    switch (language) {
    case Language::German: return QLocale(QLocale::German, QLocale::Germany);
    case Language::French: return QLocale(QLocale::French, QLocale::France);
    // English leaves the switch, so that the final return also covers a value outside the list.
    case Language::English: break;
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

Language applyLanguage(const QString& iniPath, const QString& programDir) {
    platform::IniFile ini;
    ini.load(QFile::encodeName(iniPath.isEmpty() ? QFile::decodeName(platform::defaultIniPath().c_str())
                                                 : iniPath)
                 .toStdString());
    const std::string setting = ini.get("OPTIONS", "LANGUAGE", "");
    applied = chosenLanguage(setting, QLocale::system().name().toStdString());
    const QString code = languageCode(applied);
    QLocale::setDefault(localeOf(applied));
    // German is the text the code holds: it needs no translation of its own.
    if (applied != Language::German)
        install("velodat_" + code, programDir + "/translations");
    // Needed for German as well: Qt's own texts are English in its code.
    install("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return applied;
}

Language sessionLanguage() {
    return applied;
}

// German pages lie in the base folder itself, the others in a subfolder named after the language
// code.
QString helpFolder(const QString& programDir) {
    // Beside the program in the build tree, below the documentation once installed.
    const QString base = QString::fromStdString(platform::helpDir(programDir.toStdString()));
    return applied == Language::German ? base : base + "/" + languageCode(applied);
}

} // namespace vd::shell
