// The device reader library ("ZirkoImport.dll", here libZirkoImport.so): loaded by name from the
// program's folder for each download, called once and freed again. On success it has written the
// device's memory as "connect.dat" into the data folder.
#pragma once

#include <string>
#include <vector>

#include "platform/library_exports.h"

namespace vd::device {

inline constexpr const char* kReaderLibName = "ZirkoImport.dll";
inline constexpr const char* kDownloadFileName = "connect.dat";

// Device families the reader knows.
enum ReaderFamily { kReaderTav4Family = 0, kReaderTav5 = 1 };

enum class ReaderResult { Done, Failed, LibraryMissing, FunctionMissing };

struct ReaderCall {
    void* appWindow = nullptr; // the host's main window, owner of the library's window
    std::string dataDir;       // where "connect.dat" goes
    int port = 1;              // 1..30, -1 the USB cable
    int family = kReaderTav4Family;
    int baud = 9600;
    platform::HostRect host{};
};

// Why a read failed, as the library tells it (zirkoimport/zirko_import.h's ZirkoReadFailure;
// kReadOther when the library cannot tell), and the device path it used.
struct ReaderFailure {
    int cause = 0;
    std::string devicePath;
};

// Reads the device: ReadZirkoDevice for a port, ReadZirkoDeviceViaUSB for the cable. After
// Failed, failure (when given) receives why.
ReaderResult readDevice(const std::string& libraryDir, const ReaderCall& call,
                        ReaderFailure* failure = nullptr);

// The descriptions of the USB devices the reader library lists, in its order. Without the library
// the list is empty; a missing description function gives empty texts.
std::vector<std::string> readerUsbDescriptions(const std::string& libraryDir);

} // namespace vd::device
