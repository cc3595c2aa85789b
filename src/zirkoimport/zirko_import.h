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
}
