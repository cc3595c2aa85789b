// libantbridge.so: the ANT link library's exports, linked by the VX import library.
//
// Requests return at once with a result code; their outcome arrives later through the host
// callback (on the library's own thread) with data in the shared buffer the host handed to
// DLL_init. Device ids are 32-bit; texts are NUL-terminated 8-bit strings.
#pragma once

#include <cstdint>

#include "antlink/core/link_types.h"

#define VD_ANTBRIDGE_EXPORT extern "C" __attribute__((visibility("default")))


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
