/*
 * Calls the reader library through functions looked up by name and turns the outcome into a
 * ReaderResult. The library object lives just as long as the calls that need it, so anything kept
 * inside the library has to be fetched before the scope ends.
 */
#include "device/ui/device_reader.h"

#include <cstring>

#include "platform/library.h"
#include "platform/serial/port_table.h"
#include "zirkoimport/zirko_import.h"

namespace vd::device {

namespace {

// Arguments of the reader's interface that carry nothing for this program's devices.
constexpr std::int32_t kArg3 = 3, kArg24 = 24, kArg1 = 1;

} // namespace

ReaderResult readDevice(const std::string& libraryDir, const ReaderCall& call,
                        ReaderFailure* failure) {
    const platform::Library lib(libraryDir, kReaderLibName);
    if (!lib.loaded())
        return ReaderResult::LibraryMissing;
    std::int32_t result = 0;
    // The two entry points differ in their third argument: a text for the cable, the port number
    // otherwise.
    if (call.port == platform::kUsbCablePort) {
        auto read = lib.function<ReadZirkoDeviceViaUSBFn>("ReadZirkoDeviceViaUSB");
        if (!read)
            return ReaderResult::FunctionMissing;
        result = read(call.appWindow, call.dataDir.c_str(), "", kArg3, &call.host, kArg24, kArg1,
                      call.family, call.baud);
    } else {
        auto read = lib.function<ReadZirkoDeviceFn>("ReadZirkoDevice");
        if (!read)
            return ReaderResult::FunctionMissing;
        result = read(call.appWindow, call.dataDir.c_str(), call.port, kArg3, &call.host, kArg24,
                      kArg1, call.family, call.baud);
    }
    // The library reports success as a nonzero value. failure is filled in only below this point,
    // so the caller's struct stays as it was for Done, LibraryMissing and FunctionMissing.
    if (result != 0)
        return ReaderResult::Done;
    if (failure) {
        // Asked before the library goes: the answer is kept in the loaded library.
        char path[255] = {};
        auto why = lib.function<GetReadFailureFn>("GetReadFailure");
        failure->cause = why ? why(path) : kReadOther;
        // strnlen stops at the buffer's end, so a path that fills all 255 bytes without a
        // terminator is not read past it.
        failure->devicePath.assign(path, strnlen(path, sizeof path));
    }
    return ReaderResult::Failed;
}

std::vector<std::string> readerUsbDescriptions(const std::string& libraryDir) {
    constexpr std::size_t kDescriptionBytes = 255;
    // Stays 0 when the count cannot be asked, which gives an empty list.
    std::int32_t count = 0;
    {
        const platform::Library lib(libraryDir, kReaderLibName);
        if (auto number = lib.function<GetNumberOfUSBDevicesFn>("GetNumberOfUSBDevices"))
            count = number();
    }
    std::vector<std::string> descriptions;
    for (std::int32_t i = 0; i < count; ++i) {
        // The library is loaded again for each device, as its interface expects.
        const platform::Library lib(libraryDir, kReaderLibName);
        char text[kDescriptionBytes] = {};
        if (auto describe = lib.function<GetDeviceDescriptionFn>("GetDeviceDescription"))
            describe(i, text);
        // Added even when the text is empty, so a position in the list stays the device's index in
        // the library.
        descriptions.emplace_back(text, strnlen(text, kDescriptionBytes));
    }
    return descriptions;
}

} // namespace vd::device
