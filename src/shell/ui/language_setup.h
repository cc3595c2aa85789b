// Puts the program into its language at start: the program's translation, Qt's own dialog and
// button texts, and the default locale. The language stays for the whole session; a change in
// the options dialog takes effect at the next start.
#pragma once

#include <QString>

#include "shell/core/language.h"

namespace vd::shell {

// Reads the choice from the settings file at iniPath (missing file = automatic), resolves it
// against the system's locale and installs the translations found in programDir/translations
// and in Qt's translation folder. Returns the language applied.
Language applyLanguage(const QString& iniPath, const QString& programDir);

// The language applied at start; German before applyLanguage ran (the text the code holds).
Language sessionLanguage();

// The folder of the help pages in the session's language, below the program's folder.
QString helpFolder(const QString& programDir);

} // namespace vd::shell
