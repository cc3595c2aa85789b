// The exports of the system's libraries that the main program calls, as C function types.
//
// Every export is extern "C". Window handles are the host's QWidget* passed as an opaque
// pointer; texts are NUL-terminated 8-bit strings; result buffers belong to the caller.
#pragma once

#include <cstdint>

namespace vd::platform {

// The host window's bounds, passed to centre a library's window on it.
struct HostRect {
    std::int32_t left, top, right, bottom;
};

// What GetVXFileFromRawData and ConvertVXFileToTxtFile return: the text file was written, or
// the recording is damaged (cut short or unreadable); any other value is another failure.
constexpr std::int32_t kVxConverted = 32;
constexpr std::int32_t kVxDamaged = 33;

extern "C" {
// libZirkoVXImport.so: owner, target folder, result buffer (path of the file written), host
// rectangle, language; 1 when the window closed with OK.
using ImportVXFn = std::int32_t (*)(void* owner, const char* folder, char* result, HostRect host,
                                    std::int32_t language);
using ConnectToVXFn = ImportVXFn;
// Converts a recording file into a text file beside it; returns 32.
using ConvertVXFileToTxtFileFn = std::int32_t (*)(const char* path, const char* unused,
                                                  std::int32_t unused2);
// libZirkoTAV5Setup.so: owner, baud, port (-1 USB cable), folder of the options file, host
// rectangle, address of the language number.
using SetupTAV5Fn = std::int32_t (*)(void* owner, std::int32_t baud, std::int16_t port,
                                     const char* optionsDir, HostRect host, std::int32_t* language);
// libZirkoFirmFlash.so: application window, start folder of the file dialog, port or device
// description, owner rectangle, language, baud.
using UpdateTav5Fn = std::int32_t (*)(void* app, const char* fileName, std::int32_t port,
                                      const HostRect* host, std::uint8_t language,
                                      std::int32_t baud);
using UpdateTav5ViaUSBFn = std::int32_t (*)(void* app, const char* fileName,
                                            const char* description, const HostRect* host,
                                            std::uint8_t language, std::int32_t baud);
}

} // namespace vd::platform
