/*
 * Gives the host C entry points that open the flasher window for a COM port or for the USB cable.
 * Both update calls fill a Setup and pass it to runWindow(), which shows the window modally and
 * returns its result.
 */
#include "tav5flash/exports.h"

#include <QApplication>
#include <QFile>

#include "platform/version_info.h"
#include "tav5flash/tav5_update.h"

VD_VERSION_BLOCK("TAV5 Firmware Flasher", "ZirkoFirmFlash.dll");

namespace {

using vd::tav5flash::TFTav5Update;

// Blocks until the window is closed; the window lives on this stack frame. A null host leaves the
// setup's default rectangle, and a null fileName becomes an empty string.
std::int32_t runWindow(void* app, const char* fileName, TFTav5Update::Setup setup,
                       const vd::platform::HostRect* host) {
    // The window needs the host's running widget application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    if (host)
        setup.host = *host;
    TFTav5Update window(static_cast<QWidget*>(app), setup);
    window.chooseFirmware(fileName ? QFile::decodeName(fileName) : QString());
    return window.exec();
}

} // namespace

std::int32_t GetVers() {
    return vd::tav5flash::kVersion;
}

std::int32_t UpdateTav5(void* app, const char* fileName, std::int32_t port,
                        const vd::platform::HostRect* host, std::uint8_t language,
                        std::int32_t baud) {
    TFTav5Update::Setup setup;
    setup.port = port;
    setup.language = language;
    setup.baud = baud;
    return runWindow(app, fileName, setup, host);
}

std::int32_t UpdateTav5ViaUSB(void* app, const char* fileName, const char* description,
                              const vd::platform::HostRect* host, std::uint8_t language,
                              std::int32_t baud) {
    TFTav5Update::Setup setup;
    setup.usb = true;
    // A null description must be replaced here, since a std::string cannot be built from a null
    // pointer.
    setup.description = description ? description : "";
    setup.language = language;
    setup.baud = baud;
    return runWindow(app, fileName, setup, host);
}
