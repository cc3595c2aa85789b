/*
 * Converts between raw-data files and memory images. readRawData searches for the magic, lets the
 * byte after it choose the layout, and passes an image on only when its stored checksum matches.
 * loadRawFile then settles a reference date, detects the kind and derives the header date, and
 * replaces the caller's image as its last step. saveRawFile goes the other way, choosing the
 * layout that fits the image's size and computing the checksum anew.
 */
#include "device/core/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "common/bytes.h"
#include "common/file_io.h"

namespace vd::device {

namespace {

constexpr std::string_view kMagic = "AFRO";
constexpr std::uint8_t kCr = 0x0D;
constexpr std::size_t kTextWords = kImageBytesSmall / 2;

// Takes exactly four digits in either case, because the text layout is written in lower case and
// the Pro checksum in upper case. "1a2F" gives 0x1A2F.
std::optional<std::uint16_t> hexWord(std::span<const std::uint8_t> digits) {
    if (digits.size() != 4)
        return std::nullopt;
    std::uint16_t v = 0;
    for (std::uint8_t c : digits) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0)
            return std::nullopt;
        v = std::uint16_t(v << 4 | d);
    }
    return v;
}

// Layout 2 and the text layout keep the device date in two words: the year, and month (high
// byte) and day (low byte).
void copyDeviceDate(std::vector<std::uint8_t>& image, std::size_t yearWord,
                    std::size_t monthDayWord) {
    // Words 0..2 are where deriveHeaderDate looks for the date. A month and day word of 0x0512
    // becomes 0x0005 in word 1 and 0x0012 in word 2, which read as BCD are May 12.
    const std::uint16_t monthDay = imageWord(image, monthDayWord);
    setImageWord(image, 0, imageWord(image, yearWord));
    setImageWord(image, 1, monthDay >> 8);
    setImageWord(image, 2, monthDay & 0xFF);
}

Status readBinary(ByteReader& in, std::size_t size, RawData& out) {
    // writeRawData puts 0x0D here; its value is not checked on reading.
    in.skip(1);
    auto image = in.bytes(size);
    if (!in.ok())
        return Status::Damaged;
    out.image.assign(image.begin(), image.end());
    // This layout ends in a binary checksum and gets no date copy, as kind 3 takes its header date
    // from the reference date.
    if (out.layout == RawLayout::Tav5) {
        std::uint16_t stored = in.u16le();
        return in.ok() && stored == wordSum(out.image) ? Status::Ok : Status::Damaged;
    }
    auto text = in.bytes(5);
    // first(4) on a shorter span is undefined, and ok() is tested only on the next line, so the
    // length is capped here.
    auto stored = hexWord(text.first(std::min<std::size_t>(4, text.size())));
    if (!in.ok() || text[4] != kCr || !stored || *stored != wordSum(out.image))
        return Status::Damaged;
    // Must follow the checksum test: it changes words 0..2, and the stored sum covers the image as
    // it was in the file.
    copyDeviceDate(out.image, 130, 129);
    return Status::Ok;
}

Status readText(ByteReader& in, RawData& out) {
    out.image.assign(kImageBytesSmall, 0);
    // One word per line of four hex digits and 0x0D, so the image takes 16384 * 5 = 81920 bytes of
    // the file.
    for (std::size_t w = 0; w < kTextWords; ++w) {
        auto line = in.bytes(5);
        if (!in.ok() || line[4] != kCr)
            return Status::Damaged;
        auto v = hexWord(line.first(4));
        if (!v)
            return Status::Damaged;
        setImageWord(out.image, w, *v);
    }
    auto stored = hexWord(in.bytes(4)); // its 0x0D may be missing
    if (!in.ok() || !stored || *stored != wordSum(out.image))
        return Status::Damaged;
    // Here the year comes first (142) and month and day second (143); in the Pro layout they stand
    // the other way round, at 130 and 129. As there, the copy has to wait for the checksum.
    copyDeviceDate(out.image, 142, 143);
    return Status::Ok;
}

DeviceDate dateOf(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

} // namespace

Status readRawData(std::span<const std::uint8_t> file, RawData& out) {
    const auto* magic = reinterpret_cast<const std::uint8_t*>(kMagic.data());
    // The magic may stand anywhere in the file; bytes before its first occurrence are ignored.
    auto at = std::search(file.begin(), file.end(), magic, magic + kMagic.size());
    if (at == file.end())
        return Status::NotMine;
    ByteReader in(file);
    in.seek(std::size_t(at - file.begin()) + kMagic.size());
    // Filled locally, so the caller's data stays untouched unless the whole file reads well.
    RawData data;
    Status s;
    switch (in.u8()) {
    case 0x03:
        data.layout = RawLayout::Tav5;
        s = readBinary(in, kImageBytesTav5, data);
        break;
    case 0x02:
        data.layout = RawLayout::Pro;
        s = readBinary(in, kImageBytesPro, data);
        break;
    case kCr:
        data.layout = RawLayout::Text;
        s = readText(in, data);
        break;
    default:
        // A file that ends right after the magic is damaged; one with another layout byte is
        // merely unsupported.
        s = in.ok() ? Status::Unsupported : Status::Damaged;
    }
    if (s == Status::Ok)
        out = std::move(data);
    return s;
}

std::optional<RawLayout> layoutFor(ImageView image, DeviceKind k) {
    RawLayout byKind = k.kind == 3 && k.variant == 0   ? RawLayout::Tav5
                       : k.kind == 1 && k.variant == 3 ? RawLayout::Pro
                                                       : RawLayout::Text;
    auto sizeOf = [](RawLayout l) {
        return l == RawLayout::Tav5  ? kImageBytesTav5
               : l == RawLayout::Pro ? kImageBytesPro
                                     : kImageBytesSmall;
    };
    // The three sizes differ, so at most one layout can match, and the size overrules the kind: a
    // kind 3 image of 32768 bytes gets the text layout.
    for (RawLayout l : {byKind, RawLayout::Text, RawLayout::Pro, RawLayout::Tav5})
        if (image.size() == sizeOf(l))
            return l;
    return std::nullopt;
}

// Returns an empty string when the image does not have the exact size of the layout.
std::string writeRawData(ImageView image, RawLayout layout) {
    std::string out(kMagic);
    char hex[8];
    switch (layout) {
    case RawLayout::Tav5:
        if (image.size() != kImageBytesTav5)
            return {};
        out += "\x03\x0D";
        // Appended with an explicit length, because the image may contain zero bytes that would
        // end a C string.
        out.append(reinterpret_cast<const char*>(image.data()), image.size());
        appendU16le(out, wordSum(image));
        break;
    case RawLayout::Pro:
        if (image.size() != kImageBytesPro)
            return {};
        out += "\x02\x0D";
        out.append(reinterpret_cast<const char*>(image.data()), image.size());
        // Five characters and the terminating zero fit the buffer, as a 16-bit sum never needs
        // more than four digits.
        std::snprintf(hex, sizeof hex, "%04X\r", wordSum(image));
        out += hex;
        break;
    case RawLayout::Text:
        if (image.size() != kImageBytesSmall)
            return {};
        // Magic and 0x0D make 5 bytes, then come 16384 words and the checksum at 5 bytes each:
        // 81930 in all.
        out.reserve(5 + 5 * (kTextWords + 1));
        out += '\r';
        for (std::size_t w = 0; w < kTextWords; ++w) {
            std::snprintf(hex, sizeof hex, "%04x\r", imageWord(image, w));
            out += hex;
        }
        std::snprintf(hex, sizeof hex, "%04x\r", wordSum(image));
        out += hex;
        break;
    }
    return out;
}

DeviceDate today() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return dateOf(t);
}

// Setting 0 prefers the file's birth time and falls back to its modification time; setting 1 uses
// the modification time at once. Other settings, or a file that cannot be queried, give nothing.
std::optional<DeviceDate> fileReferenceDate(const std::string& path, int rawFileSetting) {
    if (rawFileSetting != 0 && rawFileSetting != 1)
        return std::nullopt;
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_BTIME, &st) != 0)
        return std::nullopt;
    std::tm t{};
    // Not every file system records a birth time; the mask tells whether the field was filled in.
    if (rawFileSetting == 0 && (st.stx_mask & STATX_BTIME)) {
        std::time_t birth = std::time_t(st.stx_btime.tv_sec);
        gmtime_r(&birth, &t);
        if (t.tm_year + 1900 >= 1901)
            return dateOf(t);
    }
    std::time_t modified = std::time_t(st.stx_mtime.tv_sec);
    localtime_r(&modified, &t);
    return dateOf(t);
}

Status loadRawFile(const std::string& path, const RawLoadOptions& options, MemoryImage& image,
                   FileStatus* io) {
    std::vector<std::uint8_t> bytes;
    FileStatus read = readFile(path, kMaxRawFileBytes, bytes);
    // Reported on success as well as on failure, before any return.
    if (io)
        *io = read;
    if (!read.ok())
        return Status::IoError;
    RawData data;
    if (Status s = readRawData(bytes, data); s != Status::Ok)
        return s;

    // The first date found wins: the caller's option, the file's own times, the reference date of
    // the image being replaced, then today.
    std::optional<DeviceDate> ref = options.refDate;
    if (!ref)
        ref = fileReferenceDate(path, options.rawFileSetting);
    if (!ref)
        ref = image.refDate;
    if (!ref)
        ref = today();

    // Built apart from image, so a failed load leaves the previous one in place.
    MemoryImage loaded;
    loaded.bytes = std::move(data.image);
    loaded.layout = data.layout;
    loaded.kind = detectKind(loaded.bytes, data.layout == RawLayout::Tav5);
    loaded.refDate = ref;
    // Needs the kind found above and may rewrite words 0..2, so loaded.bytes can differ from what
    // the file held.
    loaded.headerDate = deriveHeaderDate(loaded.bytes, loaded.kind, *ref);
    loaded.fileName = path;
    image = std::move(loaded);
    return Status::Ok;
}

Status saveRawFile(const std::string& path, const MemoryImage& image, FileStatus* io) {
    if (image.empty() || path.empty())
        return Status::NotMine;
    // layoutFor matches the size exactly, so writeRawData below cannot return its empty result.
    // image.layout is not consulted.
    auto layout = layoutFor(image.bytes, image.kind);
    if (!layout)
        return Status::Unsupported;
    FileStatus written = writeFile(path, writeRawData(image.bytes, *layout));
    if (io)
        *io = written;
    return written.ok() ? Status::Ok : Status::IoError;
}

} // namespace vd::device
