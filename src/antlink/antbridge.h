// libantbridge.so: the ANT link library's exports, linked by the VX import library.
//
// Requests return at once with a result code; their outcome arrives later through the host
// callback (on the library's own thread) with data in the shared buffer the host handed to
// DLL_init. Device ids are 32-bit; texts are NUL-terminated 8-bit strings.
#pragma once

#include <cstddef>
#include <cstdint>

#define VD_ANTBRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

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

extern "C" {
// Host callback: (device id, event kind); the result is not used.
typedef std::int32_t (*AntHostCallback)(std::uint32_t deviceId, std::uint8_t event);
}

// Binds the vendor library, writes the store's defaults, opens the stick.
// 16, 18 already initialised, 20 vendor library missing, 21 stick not opened.
VD_ANTBRIDGE_EXPORT std::uint8_t DLL_init(AntHostCallback callback, std::uint8_t* sharedBuffer);
// Closes and releases channels 0-3, closes the stick, unloads the vendor library.
VD_ANTBRIDGE_EXPORT void DLL_close();
// Sets up and opens a free channel for pairing; the argument is ignored.
// 16, 19 not initialised, 21 channel did not open, 25 no free channel.
VD_ANTBRIDGE_EXPORT std::uint8_t pairing_request(std::int32_t unused);
// 16, 17, 26.
VD_ANTBRIDGE_EXPORT std::uint8_t request_record_number(std::uint32_t deviceId);
// header is filled when event 4 arrives. 16, 17, 24, 26.
VD_ANTBRIDGE_EXPORT std::uint8_t request_file_header(std::uint32_t deviceId, std::uint16_t index,
                                                     vd::antlink::FileHeader* header);
// Creates the recording file in the profile folder and puts its name into the shared buffer.
// 16, 17, 23, 24, 26.
VD_ANTBRIDGE_EXPORT std::uint8_t request_file(std::uint32_t deviceId, std::uint16_t index);
// 16, 17, 24, 26.
VD_ANTBRIDGE_EXPORT std::uint8_t delete_all_file(std::uint32_t deviceId);
// 16, 17, 24, 26. A negative f36 is replaced by its magnitude.
VD_ANTBRIDGE_EXPORT std::uint8_t transfer_setting(std::uint32_t deviceId,
                                                  vd::antlink::SettingsRecord* settings);
// Ends the link and releases the channel (event 9 follows). 16, 26.
VD_ANTBRIDGE_EXPORT std::uint8_t end_comm(std::uint32_t deviceId);
// Stores the profile folder (at most 260 characters, a trailing slash added); 1 stored, 0 failed.
VD_ANTBRIDGE_EXPORT std::int32_t change_profile_path(const char* folder);
// Copies at most length characters of the profile folder into buffer, with a terminator only
// when it fits; 1 found, 0 not found.
VD_ANTBRIDGE_EXPORT std::int32_t get_profile_path(char* buffer, std::int32_t length);
// Percentage of the running file transfer; 17 not linked, 26 unknown id.
VD_ANTBRIDGE_EXPORT std::uint16_t file_percentage(std::uint32_t deviceId);
