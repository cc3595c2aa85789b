// Stand-in for the system's libraries in the main window tests. Built with the exports (each
// call is noted in the file $VD_STUB_LOG) or, with VD_STUB_EMPTY, with none of them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/library_exports.h"

#ifndef VD_STUB_EMPTY

using vd::platform::HostRect;

namespace {

void note(const char* what) {
    if (const char* log = std::getenv("VD_STUB_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", what);
            std::fclose(f);
        }
    }
}

// Hands back the path in $VD_STUB_RESULT as a library would: at most 260 characters.
std::int32_t result(char* buffer) {
    const char* path = std::getenv("VD_STUB_RESULT");
    if (!path)
        return 0;
    std::strncpy(buffer, path, 260);
    buffer[260] = '\0';
    return 1;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t ImportVX(void*, const char*, char* buffer,
                                                             HostRect, std::int32_t) {
    note("ImportVX");
    return result(buffer);
}

__attribute__((visibility("default"))) std::int32_t ConnectToVX(void*, const char*, char* buffer,
                                                                HostRect, std::int32_t) {
    note("ConnectToVX");
    return result(buffer);
}

// Writes a VX text file beside the recording: the header lines and one sample.
__attribute__((visibility("default"))) std::int32_t
ConvertVXFileToTxtFile(const char* path, const char*, std::int32_t) {
    note("ConvertVXFileToTxtFile");
    std::string text = path;
    text = text.substr(0, text.rfind('.')) + ".txt";
    if (std::FILE* f = std::fopen(text.c_str(), "w")) {
        std::fputs("VXFile\r\n4\r\n\r\n0\r\n0\r\n0\t0\t0\r\n", f);
        std::fclose(f);
    }
    return 32;
}

__attribute__((visibility("default"))) std::int32_t
SetupTAV5(void*, std::int32_t, std::int16_t, const char*, HostRect, std::int32_t* language) {
    note(*language == 1 ? "SetupTAV5 1" : "SetupTAV5");
    return 1;
}

__attribute__((visibility("default"))) std::int32_t
UpdateTav5(void*, const char*, std::int32_t port, const HostRect*, std::uint8_t, std::int32_t) {
    note(port == 1 ? "UpdateTav5 1" : "UpdateTav5");
    return 1;
}

__attribute__((visibility("default"))) std::int32_t
UpdateTav5ViaUSB(void*, const char*, const char*, const HostRect*, std::uint8_t, std::int32_t) {
    note("UpdateTav5ViaUSB");
    return 1;
}

} // extern "C"

#endif
