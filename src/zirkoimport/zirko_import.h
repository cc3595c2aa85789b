// libZirkoImport.so: the device reader library. It reads the memory of a TAV4-line or TAV5 device
// over a serial port or the USB cable with the block protocol (docs/device-protocol.md) and writes
// it as "connect.dat" into the data folder, in the raw-data layout of the device's kind.
//
// The main program loads the library by name for each call. Window handles are the host's
// QWidget* as an opaque pointer; bounds are the host window's (left, top, right, bottom).
// The arguments 3, 24 and 1 that the program passes carry nothing here.
#pragma once

#include <cstdint>

#include "platform/library_exports.h"
#include "platform/serial/tty_link.h"

// Why the last read failed, as GetReadFailure tells it.
enum ZirkoReadFailure : std::int32_t {
    kReadOk = 0,
    kReadNoSuchPort = 1,        // no device at the port's path (for the cable: none plugged in)
    kReadNoPermission = 2,      // the user may not open the port
    kReadPortInUse = 3,         // another program holds the port
    kReadNoAnswer = 4,          // the device does not answer
    kReadLineDropped = 5,       // the line went away during the transfer
    kReadBadAnswers = 6,        // answers kept arriving damaged, or the device refused
    kReadWrongDevice = 7,       // the device is not of the family asked for
    kReadFolderNotWritable = 8, // "connect.dat" could not be written into the data folder
    kReadCancelled = 9,         // the user cancelled
    kReadOther = 10,            // anything else (a bad argument, an unexpected system error)
};

// Why a port did not open, from the open's status and errno.
inline ZirkoReadFailure openFailureOf(vd::platform::PortStatus s, int err) {
    using S = vd::platform::PortStatus;
    switch (s) {
    case S::NotFound:
        return kReadNoSuchPort;
    case S::InUse:
        return vd::platform::isPermissionError(err) ? kReadNoPermission : kReadPortInUse;
    case S::Ok:
    case S::BadSettings:
    case S::Failed:
        break;
    }
    return kReadOther;
}

extern "C" {
// Reads the device on port comPort (1..30, -1 the USB cable); family 0 TAV4 line, 1 TAV5.
// Nonzero when "connect.dat" was written.
using ReadZirkoDeviceFn = std::int32_t (*)(void* appWindow, const char* dataFolder,
                                           std::int32_t comPort, std::int32_t unused3,
                                           const vd::platform::HostRect* bounds,
                                           std::int32_t unused24, std::int32_t unused1,
                                           std::int32_t family, std::int32_t baud);
// The same over the USB cable; port is an empty text.
using ReadZirkoDeviceViaUSBFn = std::int32_t (*)(void* appWindow, const char* dataFolder,
                                                 const char* port, std::int32_t unused3,
                                                 const vd::platform::HostRect* bounds,
                                                 std::int32_t unused24, std::int32_t unused1,
                                                 std::int32_t family, std::int32_t baud);
// Number of USB serial adapters plugged in.
using GetNumberOfUSBDevicesFn = std::int32_t (*)();
// The product description of adapter index (from 0) into a 255-byte buffer; an empty text for an
// index without adapter.
using GetDeviceDescriptionFn = void (*)(std::int32_t index, char* buffer);
// Why the last read of this loaded library failed (a ZirkoReadFailure; kReadOk after a success),
// with the device path it used written into devicePath (255 bytes, may be null).
using GetReadFailureFn = std::int32_t (*)(char* devicePath);
}
