/*
 * Builds the environment of a port channel: the port table is read at once, while the USB
 * descriptions and the driver error box are callbacks that run when the channel asks for them.
 */
#include "device/ui/port_environment.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "device/ui/device_reader.h"
#include "platform/serial/port_settings.h"

namespace vd::device {

PortChannel::Environment programPortEnvironment(const QString& libraryDir,
                                                std::function<bool()> stopRequested) {
    PortChannel::Environment env;
    env.ports = platform::portTableFromSettings();
    env.usbDescriptions = [dir = libraryDir.toStdString()] { return readerUsbDescriptions(dir); };
    env.driverLoadError = [] {
        auto show = [] {
            QMessageBox::critical(QApplication::activeWindow(), QString(),
                                  QString::fromLatin1(kD2xxLoadErrorText));
        };
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // A blocking queued call to the own thread would wait for itself forever, so the box opens
        // directly when already on the application's thread.
        if (QThread::currentThread() == app->thread())
            show();
        else
            QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
    };
    env.stopRequested = std::move(stopRequested);
    return env;
}

} // namespace vd::device
