/*
 * Maps between the language setting, locale names, the Language enum and the numbers other
 * libraries expect. chosenLanguage joins the parts: languageSetting filters the stored code, and
 * languageOfLocale turns either that code or the system's locale name into a Language.
 */
#include "shell/core/language.h"

namespace vd::shell {

const char* languageCode(Language language) {
    switch (language) {
    case Language::German: return "de";
    case Language::French: return "fr";
    case Language::English: break;
    }
    return "en";
}

std::string languageSetting(std::string_view code) {
    if (code == "de" || code == "en" || code == "fr")
        return std::string(code);
    return {};
}

// Compares in lower case only: "fr_CH" is cut to "fr" and gives French, while "C" or "FR" falls
// through to English.
Language languageOfLocale(std::string_view localeName) {
    // The language is what comes before the territory, the code set and the modifier.
    const std::string_view lang = localeName.substr(0, localeName.find_first_of("_.@-"));
    if (lang == "de")
        return Language::German;
    if (lang == "fr")
        return Language::French;
    return Language::English;
}

Language chosenLanguage(std::string_view setting, std::string_view localeName) {
    const std::string code = languageSetting(setting);
    // A valid code has no separator, so it passes through languageOfLocale as a bare locale name.
    return code.empty() ? languageOfLocale(localeName) : languageOfLocale(code);
}

int importLanguageNumber(Language language) {
    switch (language) {
    case Language::German: return 1;
    case Language::French: return 3;
    case Language::English: break;
    }
    return 2;
}

int setupLanguageNumber(Language language) {
    return importLanguageNumber(language);
}

int flasherLanguageNumber(Language language) {
    return language == Language::German ? 0 : 1;
}

} // namespace vd::shell
