// A registry-shaped store of named, typed values under keys ("Software\VX2007"), kept in an INI
// file below the user's config folder: a key is a section, a value a line "name=sz:text" or
// "name=dword:0000002a". Every call reads the file afresh and every change writes it at once
// (to a temporary file, renamed), so two programs sharing it see each other's values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd::platform {

// "Zirko/registry.ini" below the user's config folder.
std::string defaultRegistryPath();

class RegistryStore {
public:
    explicit RegistryStore(std::string path = defaultRegistryPath()) : path_(std::move(path)) {}

    bool keyExists(std::string_view key) const;
    // Whether the key holds a value of this name, of either type.
    bool valueExists(std::string_view key, std::string_view name) const;
    // Nothing when the value is missing or is a number.
    std::optional<std::string> getString(std::string_view key, std::string_view name) const;
    // Nothing when the value is missing or is a text.
    std::optional<std::uint32_t> getNumber(std::string_view key, std::string_view name) const;
    // Setting a value creates its key; false when the file cannot be written.
    bool setString(std::string_view key, std::string_view name, std::string_view value);
    bool setNumber(std::string_view key, std::string_view name, std::uint32_t value);

    const std::string& path() const { return path_; }

private:
    std::string raw(std::string_view key, std::string_view name) const;
    bool setRaw(std::string_view key, std::string_view name, const std::string& value);

    std::string path_;
};

} // namespace vd::platform
