/*
 * Maps driver function names to the addresses of the linked functions and sends the cable's driver
 * calls through one template, call(). call() takes the address from bind(), which caches it in
 * bound_, runs the function and hands a bad status to the report callback. The public methods add
 * only a name string and a function type, and the two must belong to the same driver function.
 * findCable() builds on the two list calls and yields the description that openEx() takes.
 */
#include "tav5flash/ftdi_binding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace vd::tav5flash {

namespace {

using namespace vd::platform::d2xx;

// The driver's entry points by name.
struct Entry {
    std::string_view name;
    void* address;
};

// Erases the function type so that one table can hold different signatures; call() casts the
// pointer back to the exact type before using it.
template <typename Fn> void* entry(Fn fn) {
    return reinterpret_cast<void*>(fn);
}

// bind() searches here by exact spelling. A new method that uses call() needs a row of its own,
// otherwise it ends in FT_OTHER_ERROR.
const Entry kEntries[] = {
    {"FT_ListDevices", entry(&FT_ListDevices)},
    {"FT_OpenEx", entry(&FT_OpenEx)},
    {"FT_Close", entry(&FT_Close)},
    {"FT_GetQueueStatus", entry(&FT_GetQueueStatus)},
    {"FT_ResetDevice", entry(&FT_ResetDevice)},
    {"FT_SetBaudRate", entry(&FT_SetBaudRate)},
    {"FT_SetDataCharacteristics", entry(&FT_SetDataCharacteristics)},
    {"FT_SetFlowControl", entry(&FT_SetFlowControl)},
    {"FT_SetRts", entry(&FT_SetRts)},
    {"FT_SetDtr", entry(&FT_SetDtr)},
    {"FT_SetTimeouts", entry(&FT_SetTimeouts)},
    {"FT_Write", entry(&FT_Write)},
    {"FT_Read", entry(&FT_Read)},
};

constexpr std::size_t kOpenDescriptionChars = 49;

} // namespace

std::string ftdiErrorText(std::string_view function, FT_STATUS status) {
    return std::string(function) + statusText(status);
}

bool isTav5CableDescription(std::string_view description) {
    if (description == "FT232R USB UART" || description == "USB <-> Serial")
        return true;
    constexpr std::string_view kPrefix = "ZIRKOSPORT";
    if (description.size() < kPrefix.size())
        return false;
    // Only the description's side is raised, so kPrefix must stay in capitals. "ZirkoSport V2"
    // matches, "My Zirkosport" does not. The cast is needed because std::toupper is undefined for
    // negative char values.
    return std::equal(kPrefix.begin(), kPrefix.end(), description.begin(), [](char a, char b) {
        return a == std::toupper(static_cast<unsigned char>(b));
    });
}

// Only names that were found are cached, so a missing one is reported again on each try. That
// report ignores boxes_, which silences failing calls only.
void* FtdiBinding::bind(std::string_view name) {
    if (auto it = bound_.find(name); it != bound_.end())
        return it->second;
    for (const Entry& e : kEntries)
        if (e.name == name)
            return bound_.emplace(std::string(name), e.address).first->second;
    report_("Function " + std::string(name) + " not found!");
    return nullptr;
}

template <typename Fn, typename... Args>
FT_STATUS FtdiBinding::call(const char* name, Args... args) {
    auto fn = reinterpret_cast<Fn>(bind(name));
    if (!fn)
        return FT_OTHER_ERROR;
    const FT_STATUS status = fn(args...);
    if (status != FT_OK && boxes_)
        report_(ftdiErrorText(name, status));
    return status;
}

FT_STATUS FtdiBinding::listCount(DWORD& count) {
    return call<decltype(&FT_ListDevices)>("FT_ListDevices", static_cast<void*>(&count),
                                           static_cast<void*>(nullptr), FT_LIST_NUMBER_ONLY);
}

FT_STATUS FtdiBinding::listDescription(DWORD index, std::string& description) {
    char buffer[kDescriptionSize] = {};
    // With FT_LIST_BY_INDEX the first argument carries the number itself, not an address: device 2
    // goes out as a pointer of value 2.
    const FT_STATUS status = call<decltype(&FT_ListDevices)>(
        "FT_ListDevices", reinterpret_cast<void*>(std::uintptr_t(index)),
        static_cast<void*>(buffer), FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
    // Ends the text even if the driver filled the whole buffer, since the assignment below reads
    // up to the first zero.
    buffer[kDescriptionSize - 1] = '\0';
    description = status == FT_OK ? buffer : "";
    return status;
}

std::string FtdiBinding::findCable() {
    DWORD count = 0;
    if (listCount(count) != FT_OK)
        return {};
    for (DWORD i = 0; i < count; ++i) {
        std::string description;
        if (listDescription(i, description) == FT_OK && isTav5CableDescription(description))
            return description;
    }
    return {};
}

FT_STATUS FtdiBinding::openEx(const std::string& description, FT_HANDLE& handle) {
    // listDescription() can deliver 63 characters; of those, 0 to 48 are passed. A shorter text
    // passes whole, as substr() stops at its end.
    const std::string passed = description.substr(0, kOpenDescriptionChars);
    return call<decltype(&FT_OpenEx)>("FT_OpenEx", passed.c_str(), FT_OPEN_BY_DESCRIPTION,
                                      &handle);
}

FT_STATUS FtdiBinding::close(FT_HANDLE handle) {
    return call<decltype(&FT_Close)>("FT_Close", handle);
}

FT_STATUS FtdiBinding::getQueueStatus(FT_HANDLE handle, DWORD& bytes) {
    return call<decltype(&FT_GetQueueStatus)>("FT_GetQueueStatus", handle, &bytes);
}

FT_STATUS FtdiBinding::resetDevice(FT_HANDLE handle) {
    return call<decltype(&FT_ResetDevice)>("FT_ResetDevice", handle);
}

FT_STATUS FtdiBinding::setBaudRate(FT_HANDLE handle, DWORD baud) {
    return call<decltype(&FT_SetBaudRate)>("FT_SetBaudRate", handle, baud);
}

FT_STATUS FtdiBinding::setDataCharacteristics(FT_HANDLE handle, std::uint8_t bits,
                                              std::uint8_t stopBits, std::uint8_t parity) {
    return call<decltype(&FT_SetDataCharacteristics)>("FT_SetDataCharacteristics", handle, bits,
                                                      stopBits, parity);
}

FT_STATUS FtdiBinding::setFlowControl(FT_HANDLE handle, std::uint16_t flow, std::uint8_t xon,
                                      std::uint8_t xoff) {
    return call<decltype(&FT_SetFlowControl)>("FT_SetFlowControl", handle, flow, xon, xoff);
}

FT_STATUS FtdiBinding::setRts(FT_HANDLE handle) {
    return call<decltype(&FT_SetRts)>("FT_SetRts", handle);
}

FT_STATUS FtdiBinding::setDtr(FT_HANDLE handle) {
    return call<decltype(&FT_SetDtr)>("FT_SetDtr", handle);
}

FT_STATUS FtdiBinding::setTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs) {
    return call<decltype(&FT_SetTimeouts)>("FT_SetTimeouts", handle, readMs, writeMs);
}

// call() judges the status alone, so FT_OK with fewer bytes than asked raises no report; the
// caller has to compare written with count.
FT_STATUS FtdiBinding::write(FT_HANDLE handle, const void* data, DWORD count, DWORD& written) {
    return call<decltype(&FT_Write)>("FT_Write", handle, data, count, &written);
}

FT_STATUS FtdiBinding::read(FT_HANDLE handle, void* buffer, DWORD count, DWORD& got) {
    return call<decltype(&FT_Read)>("FT_Read", handle, buffer, count, &got);
}

} // namespace vd::tav5flash
