// The locales of the desks the program runs at. Qt sets the C library's locale from the
// environment when it starts, so at a German or French desk every printf-style number would take
// a decimal comma; tests switch the process to such a locale to show that ours do not.
#pragma once

#include <clocale>
#include <string>
#include <vector>

namespace vd::test {

inline const std::vector<std::string>& deskLocales() {
    static const std::vector<std::string> names{"de_DE.UTF-8", "fr_FR.UTF-8"};
    return names;
}

// Switches every category of the process locale while it lives. `ok()` is false when the locale
// is not installed: the set-up generates them, and a test must not pass by silently staying in C.
class DeskLocale {
public:
    explicit DeskLocale(const std::string& name) {
        if (const char* now = std::setlocale(LC_ALL, nullptr))
            before_ = now;
        ok_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~DeskLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    DeskLocale(const DeskLocale&) = delete;
    DeskLocale& operator=(const DeskLocale&) = delete;
    bool ok() const { return ok_; }

private:
    std::string before_ = "C";
    bool ok_ = false;
};

#define VD_ASSERT_DESK_LOCALE(desk, name)                                                          \
    ASSERT_TRUE((desk).ok()) << "the locale " << (name)                                            \
                             << " is not installed; scripts/install-deps.sh generates it"

} // namespace vd::test
