// Raw-data files (".dat"): a memory image behind the magic "AFRO", in one of three layouts.
// The checksum is the sum of all image words as unsigned 16-bit numbers, modulo 65536.
//
// Layout 3 (TAV5, 65536-byte image):
//   "AFRO" 0x03 0x0D | image (65536) | checksum, u16 little-endian
// Layout 2 (TAV4Pro, 65680-byte image):
//   "AFRO" 0x02 0x0D | image (65680, with the 144-byte tail) | checksum as "%04X" and 0x0D
// Text layout (every 32768-byte image); lines end in 0x0D alone:
//   "AFRO" 0x0D | 16384 lines, one word each as "%04x" | the checksum as "%04x"
// Readers skip anything before the magic and accept a last line without its 0x0D. Layout 2 and
// the text layout keep the device date elsewhere: the reader copies it into words 0..2 (layout 2:
// year word 130, month and day the high and low byte of word 129; text: words 142 and 143).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/status.h"
#include "device/core/memory_image.h"

namespace vd::device {

struct RawData {
    std::vector<std::uint8_t> image;
    RawLayout layout = RawLayout::Text;
};

// Largest raw-data file read: the text layout of a 32768-byte image takes about 80 KiB, and
// some bytes before the magic are allowed.
inline constexpr std::size_t kMaxRawFileBytes = 1u << 20;

// Reads a raw-data file's bytes: NotMine without the magic, Unsupported for an unknown layout
// byte, Damaged for a short file, a line that is not a hex word or a checksum mismatch.
Status readRawData(std::span<const std::uint8_t> file, RawData& out);

// The layout an image is saved in: by its kind (TAV5 layout 3, TAV4Pro layout 2, else text),
// unless the image's size does not fit that layout; then the layout of its size.
std::optional<RawLayout> layoutFor(ImageView image, DeviceKind k);
// The file bytes of an image in a layout; empty when the image's size does not fit the layout.
std::string writeRawData(ImageView image, RawLayout layout);

// The reference date of a file by the "RAWFILE" setting: 0 its creation (birth) time, as stored
// (UTC), or its modification date where the file system keeps no birth time or the year is
// before 1901; 1 its modification date (local time); any other value: nothing.
std::optional<DeviceDate> fileReferenceDate(const std::string& path, int rawFileSetting);
DeviceDate today();

struct RawLoadOptions {
    int rawFileSetting = 0;
    std::optional<DeviceDate> refDate; // given: used instead of the file's date
};

// Loads a raw-data file into image: its bytes, layout, kind, header date (written back where it
// was replaced), reference date and file name. On failure the image stays as it was; a file that
// cannot be read gives IoError and io (when given) says why.
Status loadRawFile(const std::string& path, const RawLoadOptions& options, MemoryImage& image,
                   FileStatus* io = nullptr);
// Writes the image in the layout of its kind, through a temporary file renamed over the target.
// Nothing is written without an image or a path. IoError when writing fails; io says why.
Status saveRawFile(const std::string& path, const MemoryImage& image, FileStatus* io = nullptr);

} // namespace vd::device
