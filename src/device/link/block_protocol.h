// Constants of the memory block protocol shared by the host and the device side
// (docs/device-protocol.md).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vd::device {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kBlockSize = 256; // bytes per block a device of ours sends
inline constexpr std::size_t kMaxBlockSize = 1024;
inline constexpr std::size_t kIdentifyPayload = 8;

// Device families as the main program names them to the reader library.
enum MemoryFamily : std::uint8_t {
    kFamilyTav4Line = 0, // TAV4, TAV4Pro, TAV4000, VX4xyM
    kFamilyTav5Line = 1,
};

// Whether a device of this family can hold an image of this many bytes
// (32768 or 65680 for the TAV4 line, 65536 for the TAV5).
bool isImageSizeOf(int family, std::size_t bytes);

// The line speed of a download: the TAV4 line always talks at 9600 baud, the TAV5 at the speed
// the user set.
int downloadBaud(int family, int baudSetting);

// Milliseconds one byte takes on the line: a start bit, eight data bits and a stop bit.
double byteMs(int baud);

} // namespace vd::device
