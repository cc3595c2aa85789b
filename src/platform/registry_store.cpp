/*
 * Stores each typed value as one prefixed text in an INI file and turns it back on reading. The
 * getters fetch the text through raw() and let its prefix decide the type; the setters build that
 * text and pass it to setRaw(), which loads, changes one entry and saves. Only the path is kept
 * between calls, so they need no set order.
 */
#include "platform/registry_store.h"

#include <charconv>

#include "platform/app_paths.h"
#include "platform/ini.h"

namespace vd::platform {
namespace {
constexpr std::string_view kText = "sz:";
constexpr std::string_view kNumber = "dword:";
} // namespace

std::string defaultRegistryPath() {
    return configHomeDir() + "/Zirko/registry.ini";
}

bool RegistryStore::keyExists(std::string_view key) const {
    IniFile ini;
    return ini.load(path_) && ini.hasSection(key);
}

std::string RegistryStore::raw(std::string_view key, std::string_view name) const {
    IniFile ini;
    // A file that does not load reads like a missing value: the empty text carries neither prefix.
    if (!ini.load(path_))
        return {};
    return ini.get(key, name, "");
}

bool RegistryStore::valueExists(std::string_view key, std::string_view name) const {
    const std::string v = raw(key, name);
    return v.starts_with(kText) || v.starts_with(kNumber);
}

std::optional<std::string> RegistryStore::getString(std::string_view key,
                                                    std::string_view name) const {
    const std::string v = raw(key, name);
    if (!v.starts_with(kText))
        return std::nullopt;
    return v.substr(kText.size());
}

std::optional<std::uint32_t> RegistryStore::getNumber(std::string_view key,
                                                      std::string_view name) const {
    const std::string v = raw(key, name);
    if (!v.starts_with(kNumber))
        return std::nullopt;
    std::uint32_t n = 0;
    const char* first = v.data() + kNumber.size();
    const char* last = v.data() + v.size();
    const auto [end, ec] = std::from_chars(first, last, n, 16);
    // The digits must fill the rest of the text: "dword:2a" gives 42, while "dword:", "dword:2g"
    // and a number above 32 bits give nothing.
    if (ec != std::errc() || end != last || first == last)
        return std::nullopt;
    return n;
}

bool RegistryStore::setRaw(std::string_view key, std::string_view name, const std::string& value) {
    IniFile ini;
    // Stopping here keeps a file that failed to load from being replaced by one holding just this
    // value.
    if (!ini.load(path_))
        return false;
    ini.set(key, name, value);
    return ini.save();
}

bool RegistryStore::setString(std::string_view key, std::string_view name,
                              std::string_view value) {
    return setRaw(key, name, std::string(kText) + std::string(value));
}

bool RegistryStore::setNumber(std::string_view key, std::string_view name, std::uint32_t value) {
    // Eight hex digits hold the largest 32-bit value, so the conversion cannot run out of room. 42
    // becomes "2a", padded with six zeros to "0000002a".
    char hex[9];
    const auto r = std::to_chars(hex, hex + 8, value, 16);
    std::string digits(hex, r.ptr);
    return setRaw(key, name, std::string(kNumber) + std::string(8 - digits.size(), '0') + digits);
}

} // namespace vd::platform
