// The text of a TAV5 firmware file: TI-TXT hex text, stored plain (".TiHex") or as a gzip stream
// (".TiHez", also ".gz" and ".tgz").
//
// A file is inflated only when its extension says gzip AND it starts with the gzip magic
// 0x1F 0x8B; everything else, a ".TiHez" without the magic included, is read as text. Neither the
// file nor the inflated text is trusted to be small: both are cut at kMaxFirmwareText, which is
// more than the text of two full processor images can take, so a stream that inflates without
// end yields a cut text that then fails the image checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vd::tav5flash {

// Two processors of 64 KiB, four characters per byte ("XX" and a blank or a line break), with
// the same again for address records, section lines and longer line breaks.
inline constexpr std::size_t kMaxFirmwareText = 2 * 2 * 0x10000 * 4;

// Whether a file name's extension, in upper case, is ".GZ", ".TGZ" or ".TIHEZ".
bool hasGzipExtension(std::string_view fileName);

// The text of the file's bytes as the flasher reads it: inflated when the name and the magic say
// gzip (a damaged or truncated stream gives what inflated before the damage), else the bytes as
// they are; at most kMaxFirmwareText characters either way.
std::string firmwareText(std::string_view fileName, std::span<const std::uint8_t> bytes);

// Reads the file (at most kMaxFirmwareText bytes of it) and returns its text as above; false
// when the file cannot be opened or read, with errno kept.
bool readFirmwareText(const std::string& path, std::string& text);

} // namespace vd::tav5flash
