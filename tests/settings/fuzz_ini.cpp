// Any bytes as a settings file: reading, writing a key and reading again must stay in bounds,
// and a value written must read back as given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vd::platform::IniFile ini;
    ini.setText(bytes);
    const std::string value = ini.get("OPTIONS", "FLAGS", "-2147483648");
    vd::platform::IniFile::leadingInt(value);
    ini.set("USER", "NAME", bytes.substr(0, 64));
    ini.set("OPTIONS", "FLAGS", value);

    vd::platform::IniFile again;
    again.setText(ini.text());
    // Line breaks are the one thing set() changes in a value.
    if (value.find('\r') == std::string::npos && again.get("OPTIONS", "FLAGS", "") != value)
        __builtin_trap();
    return 0;
}
