// The language the program's windows speak, and the numbers that pass it on to the libraries.
//
// The settings file keeps the choice as "LANGUAGE" in "OPTIONS": "de", "en" or "fr", empty for
// automatic. Automatic follows the system's locale name (de_DE.UTF-8, fr_CH, en_GB...); any other
// language, and the plain C and POSIX locales, give English.
#pragma once

#include <string>
#include <string_view>

namespace vd::shell {

enum class Language { German, English, French };

// The two-letter code of a language ("de", "en", "fr"); also the suffix of its translation files.
const char* languageCode(Language language);

// The setting's value for a code; empty (automatic) for anything but "de", "en" or "fr".
std::string languageSetting(std::string_view code);

// The language of a locale name as the system gives it ("de_AT.UTF-8", "fr", "C").
Language languageOfLocale(std::string_view localeName);

// The language in use: the setting when it names one, else the one of the locale.
Language chosenLanguage(std::string_view setting, std::string_view localeName);

// Language numbers of the libraries: the import and the TAV5 setup library count 1 German,
// 2 English, 3 French; the flasher knows 0 German and 1 English only, so French gets English.
int importLanguageNumber(Language language);
int setupLanguageNumber(Language language);
int flasherLanguageNumber(Language language);

} // namespace vd::shell
