// The updater's port channel as the program sets it up: ports from the settings file, USB
// descriptions from the device reader library, the driver error box on the window's thread.
#pragma once

#include <QString>
#include <functional>

#include "device/port/port_channel.h"

namespace vd::device {

// libraryDir: the folder of the device reader library. stopRequested: the updater thread's stop
// request (may be empty). The error box is owned by the application and shown on the
// user-interface thread; a caller on another thread waits until it is closed.
PortChannel::Environment programPortEnvironment(const QString& libraryDir,
                                                std::function<bool()> stopRequested);

} // namespace vd::device
