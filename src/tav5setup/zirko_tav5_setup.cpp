// libZirkoTAV5Setup.so: the TAV5 setup library. The main program loads it by name for one call
// of SetupTAV5, which shows the setup window modally.
#include <QApplication>
#include <QScreen>
#include <cstdint>

#include "platform/library_exports.h"
#include "platform/version_info.h"
#include "setup_form.h"

#define TAV5SETUP_EXPORT __attribute__((visibility("default")))

VD_VERSION_BLOCK("TAV5 Setup", "libZirkoTAV5Setup.so");

extern "C" {

TAV5SETUP_EXPORT std::int32_t GetVersion() { return 100; }

// owner: the host's window (QWidget*, may be null); baud 4800 or 9600; port 1..30 or -1 for the
// USB cable; optionsDir: folder of "ZirkoTAV5Setup.ini"; host: kept, not used for placement;
// language: 1 German, 2 English, 3 French, -1 none. Returns the window's modal result.
TAV5SETUP_EXPORT std::int32_t SetupTAV5(void* owner, std::int32_t baud, std::int16_t port,
                                        const char* optionsDir, vd::platform::HostRect host,
                                        std::int32_t* language) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0; // a window needs the host's application object
    vd::tav5::TFormTAV5Setup form(static_cast<QWidget*>(owner));
    form.setHostArguments(baud, port, QString::fromLocal8Bit(optionsDir ? optionsDir : ""),
                          language ? *language : -1);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    return form.exec();
}
}
