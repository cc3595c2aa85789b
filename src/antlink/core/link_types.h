// What crosses the ANT link library's boundary: result codes, host events and the records the
// host hands over. Shared by the library's exports and its core.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vd::antlink {

// Result codes of the requests.
inline constexpr std::uint8_t kDone = 16;             // done, or request queued
inline constexpr std::uint8_t kNotLinked = 17;        // the device is not linked
inline constexpr std::uint8_t kAlreadyInit = 18;      // DLL_init called twice
inline constexpr std::uint8_t kNotInit = 19;          // DLL_init not called
inline constexpr std::uint8_t kVendorMissing = 20;    // vendor ANT library missing or incomplete
inline constexpr std::uint8_t kStickFailed = 21;      // stick not opened / channel did not open
inline constexpr std::uint8_t kFileNotCreated = 23;   // the recording file could not be created
inline constexpr std::uint8_t kBusy = 24;             // another operation runs on the device
inline constexpr std::uint8_t kNoFreeChannel = 25;    // all four channels in use or linked
inline constexpr std::uint8_t kUnknownDevice = 26;    // no channel belongs to this device id

// Event kinds passed to the host callback.
inline constexpr std::uint8_t kEventLostUnlinked = 2;  // link lost before a device linked
inline constexpr std::uint8_t kEventRecordCount = 3;   // buffer 0-1: count, 16-bit LE
inline constexpr std::uint8_t kEventFileHeader = 4;    // buffer 0-13: raw header; record filled
inline constexpr std::uint8_t kEventFileDone = 5;      // buffer: recording file name
inline constexpr std::uint8_t kEventLostLinked = 6;    // link lost while linked
inline constexpr std::uint8_t kEventDeleted = 7;       // device memory deleted
inline constexpr std::uint8_t kEventSettingsDone = 8;  // settings accepted
inline constexpr std::uint8_t kEventReleased = 9;      // channel released after end_comm
inline constexpr std::uint8_t kEventDeviceError = 10;  // header or file request refused
inline constexpr std::uint8_t kEventLinked = 11;       // buffer 0-3: device id, 32-bit LE

// Size of the shared buffer the host provides to DLL_init.
inline constexpr std::size_t kSharedBufferSize = 264;

// Filled by request_file_header when the header arrives. The recording is
// (blockCount + 1) * 64 bytes long.
struct FileHeader {
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
    std::uint16_t blockCount;
};

// Device settings for transfer_setting; fields are named by their offset and hold decimal
// quantities packed as BCD on the way to the device.
struct SettingsRecord {
    std::uint8_t f0;
    std::uint8_t f1, f2, f3, f4, f5;
    std::uint16_t f6;
    std::uint32_t f8;
    std::uint32_t f12;
    std::uint16_t f16;
    std::uint16_t f18;
    std::uint32_t f20;
    std::uint32_t f24;
    std::uint8_t f28;
    std::uint16_t f30;
    std::uint16_t f32;
    std::uint16_t f34;
    std::int32_t f36;
};
static_assert(sizeof(SettingsRecord) == 40);

} // namespace vd::antlink
