// libZirkoVXImport.so: the exports the main program calls by name.
//
// Texts are NUL-terminated 8-bit strings; buffers belong to the caller. The conversions return
// kDone (32) when the text file was written, kDamaged when the recording is damaged or cut
// short, kFailed otherwise.
#pragma once

#include <cstdint>

#include "platform/library_exports.h"

#define VD_VXIMPORT_EXPORT extern "C" __attribute__((visibility("default")))

namespace vd::vximport {
inline constexpr std::int32_t kVersion = 102;
inline constexpr std::int32_t kDone = platform::kVxConverted;
inline constexpr std::int32_t kDamaged = platform::kVxDamaged;
inline constexpr std::int32_t kFailed = 0;
// Longest path the library writes into a caller's buffer, without the terminator.
inline constexpr std::size_t kMaxPath = 260;
} // namespace vd::vximport

VD_VXIMPORT_EXPORT std::int32_t GetVersion();
// The service window, modal over owner (the host's QWidget*), centred on host; language 1
// German, 2 English, 3 French (others German). 1 when a recording was downloaded: result (at
// least 261 bytes) then holds its path; 0 otherwise. folder is the host's data folder, as for
// ImportVX: the list marks the recordings its "Connect.daz" does not hold yet.
VD_VXIMPORT_EXPORT std::int32_t ConnectToVX(void* owner, const char* folder, char* result,
                                            vd::platform::HostRect host, std::int32_t language);
// The import window: downloads the recordings that "Connect.daz" in folder (the user's
// documents folder when folder is empty or missing) does not hold yet, or every one when the
// user ticks the window's choice, and adds them to it: the new archive holds the earlier
// recordings too. 1 when the archive was written: result (at least 261 bytes) then holds its
// path; 0 otherwise (nothing new included), and an existing archive is left as it was.
VD_VXIMPORT_EXPORT std::int32_t ImportVX(void* owner, const char* folder, char* result,
                                         vd::platform::HostRect host, std::int32_t language);
// Returns the length of the archive's tour list; copies at most maxLength characters and a
// terminator into buffer when buffer is given and maxLength is above 0 (buffer: maxLength + 1
// bytes). A missing or unreadable archive gives 0.
VD_VXIMPORT_EXPORT std::int32_t GetVXList(std::int32_t maxLength, const char* archivePath,
                                          char* buffer);
// buffer holds an entry name on input and receives the path of the text file (at most 260
// characters and a terminator) in a private temporary folder the caller deletes.
VD_VXIMPORT_EXPORT std::int32_t GetVXFileFromRawData(const char* archivePath, char* buffer);
// Writes the text file beside the recording, with the extension ".txt".
VD_VXIMPORT_EXPORT std::int32_t ConvertVXFileToTxtFile(const char* recordingPath,
                                                       const char* unused, std::int32_t unused2);
