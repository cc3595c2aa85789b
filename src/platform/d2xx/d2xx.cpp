/*
 * Offers the FT_ and FT_W32_ calls of the D2XX interface on top of TtyLink. A handle is a pointer
 * to an FtDevice that openByDescription creates and enters in the registry, and FT_Close takes out
 * and deletes. Calls on a handle go through onDevice, which returns the status, or onDeviceW32,
 * which stores it in the device and returns a bool. Both families share writeAll, readUpTo and
 * applyDcb, so they behave alike on the line.
 */
#include "platform/d2xx/d2xx.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <span>

#include "platform/serial/tty_link.h"
#include "platform/serial/usb_serial.h"

namespace vd::platform::d2xx {

// The state behind one open handle. dcb holds the settings last recorded for the link, and
// lastStatus is written by the FT_W32_ calls alone.
struct FtDevice {
    TtyLink link;
    std::string path;
    DWORD readMs = 0;
    DWORD writeMs = 0;
    FTDCB dcb;
    FT_STATUS lastStatus = FT_OK;
};

namespace {

constexpr DWORD kDefaultTimeoutMs = 5000;
constexpr int kOpenBaud = 9600;

// Open handles: a handle the layer did not hand out, or one already closed, is refused instead
// of being followed.
std::mutex& registryLock() {
    // A local static is made on first use, so it does not depend on the order in which global
    // objects are set up.
    static std::mutex m;
    return m;
}
std::set<FtDevice*>& registry() {
    static std::set<FtDevice*> r;
    return r;
}

bool isOpen(FT_HANDLE h) {
    std::lock_guard lock(registryLock());
    // Only the pointer's value is looked up, so a handle that was already deleted can be tested
    // without touching its memory.
    return h && registry().count(h) != 0;
}

// The devices in the layer's index order: adapters with a product description.
std::vector<UsbSerialDevice> devices() {
    // Counting, indexing and opening all use this list. It is read afresh on each call, so an
    // index can change when an adapter is plugged in or removed in between.
    auto list = listUsbSerialDevices();
    std::erase_if(list, [](const UsbSerialDevice& d) { return d.description.empty(); });
    return list;
}

// A timeout of 0 means the default of 5000 ms, not an endless wait.
DWORD timeoutOr(DWORD ms) {
    return ms == 0 ? kDefaultTimeoutMs : ms;
}

// With several adapters of the same description the first one is taken. Once the arguments are
// accepted, a failure leaves *handle null.
FT_STATUS openByDescription(const char* description, FT_HANDLE* handle) {
    if (!description || !handle)
        return FT_INVALID_PARAMETER;
    *handle = nullptr;
    for (const UsbSerialDevice& d : devices()) {
        if (d.description != description)
            continue;
        auto dev = std::make_unique<FtDevice>();
        dev->path = d.devicePath;
        // A link that does not open ends the search; dev is still owned here and frees the device
        // on return.
        if (dev->link.open(d.devicePath, kOpenBaud) != PortStatus::Ok)
            return FT_DEVICE_NOT_OPENED;
        std::lock_guard lock(registryLock());
        *handle = dev.release();
        registry().insert(*handle);
        return FT_OK;
    }
    return FT_DEVICE_NOT_FOUND;
}

// The count is all or nothing: a failed write reports 0. Zero bytes succeed even with null data,
// as the count is checked first.
FT_STATUS writeAll(FtDevice& d, const void* data, DWORD count, DWORD* written) {
    if (written)
        *written = 0;
    if (count == 0)
        return FT_OK;
    if (!data)
        return FT_INVALID_PARAMETER;
    if (!d.link.write({static_cast<const std::uint8_t*>(data), count}))
        return FT_IO_ERROR;
    if (written)
        *written = count;
    return FT_OK;
}

// Waits for count bytes but returns FT_OK on a timeout too, so the caller must compare *read with
// count. If 4 of 10 bytes arrive in time, the result is FT_OK with *read at 4.
FT_STATUS readUpTo(FtDevice& d, void* buffer, DWORD count, DWORD* read) {
    if (read)
        *read = 0;
    if (count == 0)
        return FT_OK;
    if (!buffer)
        return FT_INVALID_PARAMETER;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // One deadline for the whole call; a fresh timeout per part would let a slow trickle of bytes
    // stretch the wait without end.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutOr(d.readMs));
    DWORD got = 0;
    while (got < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so less than 1 ms left counts as expired.
        if (left.count() <= 0)
            break;
        const auto r = d.link.read({out + got, count - got}, int(left.count()));
        if (r.status == LinkStatus::Closed)
            return FT_IO_ERROR;
        got += DWORD(r.count);
        // Updated after each part, so that bytes received before the link closes are still
        // reported.
        if (read)
            *read = got;
    }
    return FT_OK;
}

// Runs a native call on an open handle.
template <class F> FT_STATUS onDevice(FT_HANDLE h, F&& f) {
    if (!isOpen(h))
        return FT_INVALID_HANDLE;
    return f(*h);
}

// Runs a Win32-style call on an open handle, keeping its status for FT_W32_GetLastError.
template <class F> bool onDeviceW32(FT_HANDLE h, F&& f) {
    // A refused handle has no device to keep a status in; FT_W32_GetLastError answers
    // FT_INVALID_HANDLE for it.
    if (!isOpen(h))
        return false;
    // Success is stored as well and replaces an earlier error.
    h->lastStatus = f(*h);
    return h->lastStatus == FT_OK;
}

// The baud rate is checked before the line is touched. Parity values other than 1 and 2 count as
// none, and StopBits other than 2 as one stop bit.
FT_STATUS applyDcb(FtDevice& d, const FTDCB& dcb) {
    if (!isSupportedBaud(int(dcb.BaudRate)))
        return FT_INVALID_BAUD_RATE;
    const auto parity = dcb.Parity == 1   ? TtyLink::Parity::Odd
                        : dcb.Parity == 2 ? TtyLink::Parity::Even
                                          : TtyLink::Parity::None;
    if (!d.link.setBaud(int(dcb.BaudRate)) ||
        !d.link.setFormat(dcb.ByteSize, dcb.StopBits == 2 ? 2 : 1, parity) ||
        !d.link.setRtsCtsFlow(dcb.fRtsControl == 2))
        return FT_IO_ERROR;
    d.link.setDtr(dcb.fDtrControl == 1);
    // With fRtsControl at 2 the flow control drives RTS, so it must not be set by hand.
    if (dcb.fRtsControl != 2)
        d.link.setRts(dcb.fRtsControl == 1);
    // Stored last, so that after a failure FT_W32_GetCommState still reports the previous
    // settings.
    d.dcb = dcb;
    return FT_OK;
}

} // namespace

const char* statusText(FT_STATUS status) {
    // Indexed by the status value, so the order must follow the FT_STATUS codes. The 18 entries
    // cover 0 to 17; a higher status gives an empty text.
    static constexpr const char* kTexts[] = {
        "",
        " - Invalid handle...",
        " - Device not found...",
        " - Device not opened...",
        " - General IO error...",
        " - Insufficient resources...",
        " - Invalid parameter...",
        " - Invalid baud rate...",
        " Device not opened for erase...",
        " Device not opened for write...",
        " - Failed to write...",
        " - EEPROM read failed...",
        " - EEPROM write failed...",
        " - EEPROM erase failed...",
        " - EEPROM not present...",
        " - EEPROM not programmed...",
        " - Invalid arguments...",
        " - Other error ...",
    };
    return status < std::size(kTexts) ? kTexts[status] : "";
}

bool driverAvailable() {
    return sysfsReadable();
}

// What the arguments mean depends on flags. For the number, arg1 points to a DWORD to fill; for a
// description, arg1 is itself the index and arg2 a buffer of at least kDescriptionSize bytes. The
// number is served first if both are asked for.
FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags) {
    const auto list = devices();
    if (flags & FT_LIST_NUMBER_ONLY) {
        if (!arg1)
            return FT_INVALID_PARAMETER;
        *static_cast<DWORD*>(arg1) = DWORD(list.size());
        return FT_OK;
    }
    if ((flags & FT_LIST_BY_INDEX) && (flags & FT_OPEN_BY_DESCRIPTION)) {
        const auto index = reinterpret_cast<std::uintptr_t>(arg1);
        if (!arg2)
            return FT_INVALID_PARAMETER;
        if (index >= list.size())
            return FT_DEVICE_NOT_FOUND;
        auto* out = static_cast<char*>(arg2);
        const std::string& text = list[index].description;
        // Leaves room for the terminating zero; a longer description is cut.
        const std::size_t n = std::min<std::size_t>(text.size(), kDescriptionSize - 1);
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
        return FT_OK;
    }
    return FT_INVALID_ARGS;
}

FT_STATUS FT_OpenEx(const char* description, DWORD flags, FT_HANDLE* handle) {
    if (!(flags & FT_OPEN_BY_DESCRIPTION))
        return FT_INVALID_PARAMETER;
    return openByDescription(description, handle);
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    {
        std::lock_guard lock(registryLock());
        // Taking the handle out under the lock decides who deletes it: a second close finds
        // nothing and gets FT_INVALID_HANDLE.
        if (!handle || registry().erase(handle) == 0)
            return FT_INVALID_HANDLE;
    }
    // Outside the lock, so that closing the link does not hold up calls on other handles.
    delete handle;
    return FT_OK;
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
    return onDevice(handle, [](FtDevice& d) {
        // A reset discards what waits in both directions; baud rate, format and timeouts stay as
        // they are.
        return d.link.purge(true, true) ? FT_OK : FT_IO_ERROR;
    });
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, DWORD baud) {
    return onDevice(handle, [baud](FtDevice& d) -> FT_STATUS {
        if (!isSupportedBaud(int(baud)))
            return FT_INVALID_BAUD_RATE;
        if (!d.link.setBaud(int(baud)))
            return FT_IO_ERROR;
        // Kept in step because FT_SetDataCharacteristics applies the whole dcb again and would
        // otherwise bring back the old rate.
        d.dcb.BaudRate = baud;
        return FT_OK;
    });
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength,
                                    std::uint8_t stopBits, std::uint8_t parity) {
    return onDevice(handle, [=](FtDevice& d) -> FT_STATUS {
        if ((wordLength != FT_BITS_7 && wordLength != FT_BITS_8) ||
            (stopBits != FT_STOP_BITS_1 && stopBits != FT_STOP_BITS_2) || parity > FT_PARITY_EVEN)
            return FT_INVALID_PARAMETER;
        // Works on a copy, so a failure in applyDcb leaves the recorded settings alone.
        FTDCB dcb = d.dcb;
        dcb.ByteSize = wordLength;
        dcb.StopBits = stopBits;
        dcb.Parity = parity;
        return applyDcb(d, dcb);
    });
}

FT_STATUS FT_SetFlowControl(FT_HANDLE handle, std::uint16_t flow, std::uint8_t, std::uint8_t) {
    return onDevice(handle, [flow](FtDevice& d) -> FT_STATUS {
        if (flow != FT_FLOW_NONE && flow != FT_FLOW_RTS_CTS)
            return FT_INVALID_PARAMETER;
        return d.link.setRtsCtsFlow(flow == FT_FLOW_RTS_CTS) ? FT_OK : FT_IO_ERROR;
    });
}

FT_STATUS FT_SetRts(FT_HANDLE handle) {
    return onDevice(handle, [](FtDevice& d) { return d.link.setRts(true) ? FT_OK : FT_IO_ERROR; });
}

FT_STATUS FT_ClrRts(FT_HANDLE handle) {
    return onDevice(handle, [](FtDevice& d) { return d.link.setRts(false) ? FT_OK : FT_IO_ERROR; });
}

FT_STATUS FT_SetDtr(FT_HANDLE handle) {
    return onDevice(handle, [](FtDevice& d) { return d.link.setDtr(true) ? FT_OK : FT_IO_ERROR; });
}

FT_STATUS FT_ClrDtr(FT_HANDLE handle) {
    return onDevice(handle, [](FtDevice& d) { return d.link.setDtr(false) ? FT_OK : FT_IO_ERROR; });
}

// The read timeout takes effect with the next read; one already running keeps its deadline.
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs) {
    return onDevice(handle, [=](FtDevice& d) {
        d.readMs = readMs;
        d.writeMs = writeMs;
        return FT_OK;
    });
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* inputBytes) {
    return onDevice(handle, [inputBytes](FtDevice& d) -> FT_STATUS {
        if (!inputBytes)
            return FT_INVALID_PARAMETER;
        const int n = d.link.queuedInput();
        // A negative count is the link's sign of failure and must not reach the conversion to the
        // unsigned DWORD.
        if (n < 0)
            return FT_IO_ERROR;
        *inputBytes = DWORD(n);
        return FT_OK;
    });
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* data, DWORD count, DWORD* written) {
    return onDevice(handle, [=](FtDevice& d) { return writeAll(d, data, count, written); });
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD count, DWORD* read) {
    return onDevice(handle, [=](FtDevice& d) { return readUpTo(d, buffer, count, read); });
}

// The name is an adapter's description, not a path. Failure gives null, not INVALID_HANDLE_VALUE
// as in Win32, and its reason is lost: FT_W32_GetLastError on null answers FT_INVALID_HANDLE.
FT_HANDLE FT_W32_CreateFile(const char* name, DWORD, DWORD, void*, DWORD,
                            DWORD attributesAndFlags, void*) {
    if (!(attributesAndFlags & FT_OPEN_BY_DESCRIPTION))
        return nullptr;
    FT_HANDLE h = nullptr;
    return openByDescription(name, &h) == FT_OK ? h : nullptr;
}

bool FT_W32_CloseHandle(FT_HANDLE handle) {
    return FT_Close(handle) == FT_OK;
}

// Answers from the recorded settings without asking the line.
bool FT_W32_GetCommState(FT_HANDLE handle, FTDCB* dcb) {
    return onDeviceW32(handle, [dcb](FtDevice& d) -> FT_STATUS {
        if (!dcb)
            return FT_INVALID_PARAMETER;
        *dcb = d.dcb;
        return FT_OK;
    });
}

bool FT_W32_SetCommState(FT_HANDLE handle, const FTDCB* dcb) {
    return onDeviceW32(handle, [dcb](FtDevice& d) -> FT_STATUS {
        if (!dcb)
            return FT_INVALID_PARAMETER;
        return applyDcb(d, *dcb);
    });
}

bool FT_W32_EscapeCommFunction(FT_HANDLE handle, DWORD function) {
    return onDeviceW32(handle, [function](FtDevice& d) -> FT_STATUS {
        switch (function) {
        case SETRTS:
        case CLRRTS:
            return d.link.setRts(function == SETRTS) ? FT_OK : FT_IO_ERROR;
        case SETDTR:
        case CLRDTR:
            return d.link.setDtr(function == SETDTR) ? FT_OK : FT_IO_ERROR;
        default:
            return FT_INVALID_PARAMETER;
        }
    });
}

bool FT_W32_PurgeComm(FT_HANDLE handle, DWORD flags) {
    return onDeviceW32(handle, [flags](FtDevice& d) {
        // Each direction is cleared only if its flag is set; other flags have no effect.
        return d.link.purge(flags & PURGE_RXCLEAR, flags & PURGE_TXCLEAR) ? FT_OK : FT_IO_ERROR;
    });
}

bool FT_W32_WriteFile(FT_HANDLE handle, const void* data, DWORD count, DWORD* written, void*) {
    return onDeviceW32(handle, [=](FtDevice& d) { return writeAll(d, data, count, written); });
}

// The last parameter is ignored, so the call blocks until the bytes are there or the time is up; a
// timeout returns true with a smaller *read.
bool FT_W32_ReadFile(FT_HANDLE handle, void* buffer, DWORD count, DWORD* read, void*) {
    return onDeviceW32(handle, [=](FtDevice& d) { return readUpTo(d, buffer, count, read); });
}

// Serves to ask for the waiting input. Line errors are not reported: *errors is set to 0. Either
// pointer may be null.
bool FT_W32_ClearCommError(FT_HANDLE handle, DWORD* errors, FTCOMSTAT* stat) {
    return onDeviceW32(handle, [=](FtDevice& d) -> FT_STATUS {
        if (errors)
            *errors = 0;
        const int n = d.link.queuedInput();
        if (n < 0)
            return FT_IO_ERROR;
        if (stat)
            *stat = FTCOMSTAT{DWORD(n), 0};
        return FT_OK;
    });
}

// Reading the status does not reset it; it stands until the next FT_W32_ call that goes through
// onDeviceW32.
DWORD FT_W32_GetLastError(FT_HANDLE handle) {
    return isOpen(handle) ? handle->lastStatus : FT_INVALID_HANDLE;
}

std::string devicePath(FT_HANDLE handle) {
    return isOpen(handle) ? handle->path : std::string();
}

} // namespace vd::platform::d2xx
