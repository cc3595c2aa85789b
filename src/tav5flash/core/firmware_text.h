// The text of a TAV5 firmware file: TI-TXT hex text, stored plain (".TiHex") or as a gzip stream
// (".TiHez", also ".gz" and ".tgz").
//
// A file is inflated only when its extension says gzip AND it starts with the gzip magic
// 0x1F 0x8B; everything else, a ".TiHez" without the magic included, is read as text. A gzip
// stream must end properly with a trailer whose CRC-32 and length match what inflated; a cut or
// damaged stream yields no text at all, only its cause, so nothing of it can be flashed. Neither
// the file nor the inflated text is trusted to be small: more than kMaxFirmwareText, which is
// more than the text of two full processor images can take, is refused.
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

struct FirmwareText {
    std::string text;
    std::string error; // why there is no text, in English; empty when the text is whole
    bool ok() const { return error.empty(); }
};

// The text of the file's bytes as the flasher reads it: inflated when the name and the magic say
// gzip, else the bytes as they are. Bytes without a name (an empty one, standard input) are
// inflated when the magic alone says gzip.
FirmwareText firmwareText(std::string_view fileName, std::span<const std::uint8_t> bytes);

// Reads the file and returns its text as above; false when it cannot be read (missing, a folder,
// a device or FIFO, too large) or its stream is damaged, with the reason in why.
bool readFirmwareText(const std::string& path, std::string& text, std::string& why);
// The same with fileName, not the path, saying whether it is packed.
bool readFirmwareText(const std::string& path, std::string_view fileName, std::string& text,
                      std::string& why);

} // namespace vd::tav5flash
