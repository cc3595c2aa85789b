/*
 * Reads a device's memory over a serial line into a file, lists USB serial adapters and reports
 * why the last read failed. Both read exports end in readDevice, which finds the port's path,
 * opens the line, runs the download, detects the image's kind and saves it. A stage that fails
 * stores its cause through failWith and ends the read with 0. Cause and device path stay in two
 * file-level variables until the next read, so GetReadFailure has to be called before that.
 */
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
#include "platform/serial/port_settings.h"
#include "platform/serial/tty_link.h"
#include "platform/serial/usb_serial.h"
#include "progress_window.h"

// Keeps the symbol visible to a lookup by name even when the library is built with hidden
// visibility.
#define ZIRKO_EXPORT __attribute__((visibility("default")))

namespace {

using vd::platform::HostRect;

// The last read's outcome, for GetReadFailure.
ZirkoReadFailure lastFailure = kReadOk;
std::string lastDevicePath;

// Writes a text into a caller's 255-byte buffer, cut to fit; nothing for a null buffer.
void copyText(const std::string& text, char* buffer) {
    constexpr std::size_t kBufferBytes = 255;
    if (!buffer)
        return;
    // One byte is kept for the terminator: a 300-byte text gives 254 bytes and the zero at index
    // 254.
    const std::size_t n = std::min(text.size(), kBufferBytes - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::int32_t failWith(ZirkoReadFailure why) {
    lastFailure = why;
    return 0;
}

ZirkoReadFailure failureOf(vd::device::BlockHost::Failure f) {
    using F = vd::device::BlockHost::Failure;
    switch (f) {
    case F::NoAnswer:
        return kReadNoAnswer;
    case F::BadAnswers:
    case F::Refused:
        return kReadBadAnswers;
    case F::WrongDevice:
        return kReadWrongDevice;
    case F::Disconnected:
        return kReadLineDropped;
    case F::None:
        break;
    }
    // A cancel in runWithProgress sets no failure in the host, so a download that ended without a
    // cause counts as cancelled.
    return kReadCancelled;
}

// Writes the image as "connect.dat", making a missing data folder first. Why a write failed goes
// to stderr; the host tells the user through the failure cause.
bool writeConnectFile(const char* dataFolder, const vd::device::MemoryImage& image) {
    using namespace vd;
    const std::filesystem::path folder(dataFolder);
    const std::string target = (folder / "connect.dat").string();
    std::error_code ec;
    // An existing folder is no error here, and with ec given a failure is reported instead of
    // thrown.
    std::filesystem::create_directories(folder, ec);
    FileStatus written;
    if (ec)
        written = systemFailure(folder.string(), ec.value());
    else if (device::saveRawFile(target, image, &written) == Status::Ok)
        return true;
    std::fprintf(stderr, "ZirkoImport: %s\n", fileMessage(written).c_str());
    return false;
}

// Reads the memory over the port and writes "connect.dat"; the host learns why a read failed
// through GetReadFailure.
std::int32_t readDevice(void* appWindow, const char* dataFolder, int port, const HostRect* bounds,
                        int family, int baud) {
    using namespace vd;
    lastFailure = kReadOk;
    // Cleared before the arguments are checked, so a bad argument is not reported with the path of
    // an earlier read.
    lastDevicePath.clear();
    if (!dataFolder || !*dataFolder ||
        (family != device::kFamilyTav4Line && family != device::kFamilyTav5Line))
        return failWith(kReadOther);
    const std::string path = platform::portTableFromSettings().devicePath(port);
    // Stored before the port is tried, so GetReadFailure can name the path when opening fails.
    lastDevicePath = path;
    if (path.empty()) {
        std::fprintf(stderr, "ZirkoImport: no device path for port %d\n", port);
        return failWith(kReadNoSuchPort);
    }
    platform::TtyLink link;
    if (const auto s = link.open(path, baud); s != platform::PortStatus::Ok) {
        std::fprintf(stderr, "ZirkoImport: cannot open %s at %d baud: %s\n", path.c_str(), baud,
                     platform::portStatusText(s, link.lastError()));
        return failWith(openFailureOf(s, link.lastError()));
    }
    device::BlockHost host(family, baud);
    device::BlockDownload download(host, link);
    // The progress window needs a QApplication; in a host without one, run() does the download and
    // appWindow and bounds go unused.
    const bool done = qobject_cast<QApplication*>(QCoreApplication::instance())
                          ? platform::runWithProgress(download, host, appWindow, bounds, link.fd())
                          : download.run();
    // The image and the failure cause are taken from host, so the line can close before either is
    // used.
    link.close();
    if (!done) {
        std::fprintf(stderr, "ZirkoImport: %s: %s\n", path.c_str(), vd::device::failureText(host.failure()));
        return failWith(failureOf(host.failure()));
    }
    device::MemoryImage image;
    image.bytes = host.image();
    image.kind = device::detectKind(image.bytes, family == device::kFamilyTav5Line);
    return writeConnectFile(dataFolder, image) ? 1 : failWith(kReadFolderNotWritable);
}

} // namespace

extern "C" {

// The parameters must match ReadZirkoDeviceFn: a C symbol looked up by name carries no types to
// check.
ZIRKO_EXPORT std::int32_t ReadZirkoDevice(void* appWindow, const char* dataFolder,
                                          std::int32_t comPort, std::int32_t,
                                          const HostRect* bounds, std::int32_t, std::int32_t,
                                          std::int32_t family, std::int32_t baud) {
    if (comPort < 1 || comPort > vd::platform::kPortCount) {
        // readDevice is not reached on this way out, so the path of an earlier read is cleared
        // here.
        lastDevicePath.clear();
        return failWith(kReadNoSuchPort);
    }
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
    // The adapters are asked for again on each call, so an index may name another one if the
    // plugged-in set changed since GetNumberOfUSBDevices.
    const auto devices = vd::platform::listUsbSerialDevices();
    copyText(index >= 0 && std::size_t(index) < devices.size()
                 ? devices[std::size_t(index)].description
                 : std::string(),
             buffer);
}

ZIRKO_EXPORT std::int32_t GetReadFailure(char* devicePath) {
    copyText(lastDevicePath, devicePath);
    return lastFailure;
}

} // extern "C"
