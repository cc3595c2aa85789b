// libZirkoFirmFlash.so: the TAV5 firmware flasher, loaded by the main program by name.
//
// Window handles are the host's QWidget* as an opaque pointer; texts are NUL-terminated 8-bit
// strings; the owner rectangle is the host window's (left, top, right, bottom). Language 0 is
// German, 1 English; the baud rate is 4800 or 9600.
#pragma once

#include <cstdint>

#include "platform/library_exports.h"

#define VD_FLASH_EXPORT extern "C" __attribute__((visibility("default")))

namespace vd::tav5flash {
inline constexpr std::int32_t kVersion = 101;
} // namespace vd::tav5flash

VD_FLASH_EXPORT std::int32_t GetVers();
// fileName: the folder the open dialog starts in (replaced by the user's choice); port 1..30.
// Returns the window's modal result; 0 when no window could be shown.
VD_FLASH_EXPORT std::int32_t UpdateTav5(void* app, const char* fileName, std::int32_t port,
                                        const vd::platform::HostRect* host, std::uint8_t language,
                                        std::int32_t baud);
// description: the cable's device description; empty to search for the cable.
VD_FLASH_EXPORT std::int32_t UpdateTav5ViaUSB(void* app, const char* fileName,
                                              const char* description,
                                              const vd::platform::HostRect* host,
                                              std::uint8_t language, std::int32_t baud);
