// The USB cable's driver calls, over the kernel's FTDI serial driver.
//
// The setup, flasher and firmware-update code talks to the cable through these calls, named as
// the cable's driver names them: the native ones (FT_ListDevices .. FT_Close) and the Win32-style
// ones (FT_W32_*). A device is a USB serial tty that sysfs shows with a product description
// (platform/serial/usb_serial.h); devices are found and opened by that description. Each call
// returns a status (FT_OK or one of the codes 1..17) or, for the Win32-style calls, a success
// flag with the status kept for FT_W32_GetLastError.
#pragma once

#include <cstdint>
#include <string>

namespace vd::platform::d2xx {

using DWORD = std::uint32_t;
using FT_STATUS = std::uint32_t;
struct FtDevice;
using FT_HANDLE = FtDevice*;

enum : FT_STATUS {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
    FT_INVALID_BAUD_RATE = 7,
    FT_DEVICE_NOT_OPENED_FOR_ERASE = 8,
    FT_DEVICE_NOT_OPENED_FOR_WRITE = 9,
    FT_FAILED_TO_WRITE_DEVICE = 10,
    FT_EEPROM_READ_FAILED = 11,
    FT_EEPROM_WRITE_FAILED = 12,
    FT_EEPROM_ERASE_FAILED = 13,
    FT_EEPROM_NOT_PRESENT = 14,
    FT_EEPROM_NOT_PROGRAMMED = 15,
    FT_INVALID_ARGS = 16,
    FT_OTHER_ERROR = 17,
};

// Flags of FT_ListDevices, FT_OpenEx and FT_W32_CreateFile.
inline constexpr DWORD FT_OPEN_BY_DESCRIPTION = 0x2;
inline constexpr DWORD FT_LIST_NUMBER_ONLY = 0x80000000;
inline constexpr DWORD FT_LIST_BY_INDEX = 0x40000000;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// Longest description FT_ListDevices writes, with its terminating zero.
inline constexpr int kDescriptionSize = 64;

// FT_SetDataCharacteristics and FT_SetFlowControl values.
inline constexpr std::uint8_t FT_BITS_7 = 7;
inline constexpr std::uint8_t FT_BITS_8 = 8;
inline constexpr std::uint8_t FT_STOP_BITS_1 = 0;
inline constexpr std::uint8_t FT_STOP_BITS_2 = 2;
inline constexpr std::uint8_t FT_PARITY_NONE = 0;
inline constexpr std::uint8_t FT_PARITY_ODD = 1;
inline constexpr std::uint8_t FT_PARITY_EVEN = 2;
inline constexpr std::uint16_t FT_FLOW_NONE = 0x0000;
inline constexpr std::uint16_t FT_FLOW_RTS_CTS = 0x0100;

// The driver's status text as the windows show it after a call's name (" - Invalid handle...");
// empty for FT_OK and for codes outside 1..17.
const char* statusText(FT_STATUS status);

// Whether the layer can work on this machine (the kernel's tty listing is readable). Callers that
// find it unusable show their "load error".
bool driverAvailable();

// Native calls.
// FT_LIST_NUMBER_ONLY: arg1 is a DWORD* receiving the count.
// FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION: arg1 is the index (cast to a pointer), arg2 a buffer
// of kDescriptionSize chars receiving the description.
FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags);
// Opens the first device whose description equals description exactly (FT_OPEN_BY_DESCRIPTION).
FT_STATUS FT_OpenEx(const char* description, DWORD flags, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);
// Empties both queues.
FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, DWORD baud);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength,
                                    std::uint8_t stopBits, std::uint8_t parity);
// Software flow control is not offered by the cable's devices; xon and xoff are accepted and unused.
FT_STATUS FT_SetFlowControl(FT_HANDLE handle, std::uint16_t flow, std::uint8_t xon,
                            std::uint8_t xoff);
FT_STATUS FT_SetRts(FT_HANDLE handle);
FT_STATUS FT_ClrRts(FT_HANDLE handle);
FT_STATUS FT_SetDtr(FT_HANDLE handle);
FT_STATUS FT_ClrDtr(FT_HANDLE handle);
// FT_Read waits up to readMs for the wanted count (0: 5000 ms, so a read never waits without
// end). Writes give up when the line takes no byte for 5 s, whatever writeMs says.
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs);
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* inputBytes);
// Both report the bytes moved through the out-parameter; a read timeout is FT_OK with fewer bytes.
FT_STATUS FT_Write(FT_HANDLE handle, const void* data, DWORD count, DWORD* written);
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD count, DWORD* read);

// Win32-style calls. The invalid handle is nullptr.
struct FTDCB {
    DWORD BaudRate = 9600;
    std::uint8_t ByteSize = 8;
    std::uint8_t Parity = 0;   // 0 none, 1 odd, 2 even
    std::uint8_t StopBits = 0; // 0 one, 2 two
    std::uint8_t fDtrControl = 0; // 0 disable, 1 enable
    std::uint8_t fRtsControl = 0; // 0 disable, 1 enable, 2 handshake
};
struct FTCOMSTAT {
    DWORD cbInQue = 0;
    DWORD cbOutQue = 0;
};
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD SETRTS = 3;
inline constexpr DWORD CLRRTS = 4;
inline constexpr DWORD SETDTR = 5;
inline constexpr DWORD CLRDTR = 6;
inline constexpr DWORD PURGE_TXCLEAR = 0x4;
inline constexpr DWORD PURGE_RXCLEAR = 0x8;

// Opens by description when attributesAndFlags holds FT_OPEN_BY_DESCRIPTION; the other
// arguments are accepted as the callers pass them.
FT_HANDLE FT_W32_CreateFile(const char* name, DWORD access, DWORD share, void* security,
                            DWORD create, DWORD attributesAndFlags, void* templateFile);
bool FT_W32_CloseHandle(FT_HANDLE handle);
bool FT_W32_GetCommState(FT_HANDLE handle, FTDCB* dcb);
bool FT_W32_SetCommState(FT_HANDLE handle, const FTDCB* dcb);
bool FT_W32_EscapeCommFunction(FT_HANDLE handle, DWORD function);
bool FT_W32_PurgeComm(FT_HANDLE handle, DWORD flags);
bool FT_W32_WriteFile(FT_HANDLE handle, const void* data, DWORD count, DWORD* written,
                      void* overlapped);
bool FT_W32_ReadFile(FT_HANDLE handle, void* buffer, DWORD count, DWORD* read, void* overlapped);
bool FT_W32_ClearCommError(FT_HANDLE handle, DWORD* errors, FTCOMSTAT* stat);
// The status of the last failing Win32-style call on this handle (FT_INVALID_HANDLE for a
// handle that is not open).
DWORD FT_W32_GetLastError(FT_HANDLE handle);

// The tty path behind an open handle, for messages; empty for an unknown handle.
std::string devicePath(FT_HANDLE handle);

} // namespace vd::platform::d2xx
