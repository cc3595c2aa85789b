#include "zirko_import.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "device/core/raw_file.h"
#include "device/link/block_download.h"
#include "device/link/block_protocol.h"
#include "platform/serial/tty_link.h"
#include "platform/serial/usb_serial.h"
#include "platform/serial/port_settings.h"
#include "progress_window.h"

#define ZIRKO_EXPORT __attribute__((visibility("default")))

namespace {

using vd::platform::HostRect;

const char* failureText(vd::device::BlockHost::Failure f) {
    using F = vd::device::BlockHost::Failure;
    switch (f) {
    case F::NoAnswer:
        return "the device does not answer";
    case F::BadAnswers:
        return "the device's answers keep arriving damaged";
    case F::WrongDevice:
        return "the device is not of the family asked for";
    case F::Refused:
        return "the device refused a request";
    case F::Disconnected:
        return "the line went away";
    case F::None:
        break;
    }
    return "the download was cancelled";
}

const char* openFailureText(vd::platform::PortStatus s, int err) {
    using S = vd::platform::PortStatus;
    switch (s) {
    case S::NotFound:
        return "no such device";
    case S::InUse:
        return "in use by another program";
    case S::BadSettings:
        return "unsupported baud rate";
    case S::Ok:
    case S::Failed:
        break;
    }
    return std::strerror(err);
}

// Reads the memory over the port and writes "connect.dat"; reasons for a failure go to stderr,
// the host only learns success or failure.
std::int32_t readDevice(void* appWindow, const char* dataFolder, int port, const HostRect* bounds,
                        int family, int baud) {
    using namespace vd;
    if (!dataFolder || !*dataFolder ||
        (family != device::kFamilyTav4Line && family != device::kFamilyTav5Line))
        return 0;
    const std::string path = platform::portTableFromSettings().devicePath(port);
    if (path.empty()) {
        std::fprintf(stderr, "ZirkoImport: no device path for port %d\n", port);
        return 0;
    }
    platform::TtyLink link;
    if (const auto s = link.open(path, baud); s != platform::PortStatus::Ok) {
        std::fprintf(stderr, "ZirkoImport: cannot open %s at %d baud: %s\n", path.c_str(), baud,
                     openFailureText(s, link.lastError()));
        return 0;
    }
    device::BlockHost host(family, baud);
    device::BlockDownload download(host, link);
    const bool done = qobject_cast<QApplication*>(QCoreApplication::instance())
                          ? platform::runWithProgress(download, host, appWindow, bounds, link.fd())
                          : download.run();
    link.close();
    if (!done) {
        std::fprintf(stderr, "ZirkoImport: %s: %s\n", path.c_str(), failureText(host.failure()));
        return 0;
    }
    device::MemoryImage image;
    image.bytes = host.image();
    image.kind = device::detectKind(image.bytes, family == device::kFamilyTav5Line);
    const auto target = std::filesystem::path(dataFolder) / "connect.dat";
    return device::saveRawFile(target.string(), image) == Status::Ok ? 1 : 0;
}

} // namespace

extern "C" {

ZIRKO_EXPORT std::int32_t ReadZirkoDevice(void* appWindow, const char* dataFolder,
                                          std::int32_t comPort, std::int32_t,
                                          const HostRect* bounds, std::int32_t, std::int32_t,
                                          std::int32_t family, std::int32_t baud) {
    if (comPort < 1 || comPort > vd::platform::kPortCount)
        return 0;
    return readDevice(appWindow, dataFolder, comPort, bounds, family, baud);
}

ZIRKO_EXPORT std::int32_t ReadZirkoDeviceViaUSB(void* appWindow, const char* dataFolder,
                                                const char*, std::int32_t, const HostRect* bounds,
                                                std::int32_t, std::int32_t, std::int32_t family,
                                                std::int32_t baud) {
    return readDevice(appWindow, dataFolder, vd::platform::kUsbCablePort, bounds, family, baud);
}

ZIRKO_EXPORT std::int32_t GetNumberOfUSBDevices() {
    return std::int32_t(vd::platform::listUsbSerialDevices().size());
}

ZIRKO_EXPORT void GetDeviceDescription(std::int32_t index, char* buffer) {
    constexpr std::size_t kBufferBytes = 255;
    if (!buffer)
        return;
    const auto devices = vd::platform::listUsbSerialDevices();
    const std::string text = index >= 0 && std::size_t(index) < devices.size()
                                 ? devices[std::size_t(index)].description
                                 : "";
    const std::size_t n = std::min(text.size(), kBufferBytes - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // extern "C"
