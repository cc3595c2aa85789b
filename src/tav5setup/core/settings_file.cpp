/*
 * Packs the common record and the five profile records into the fixed 800-byte image and takes
 * them out again. Decoding tests size, then header, then the value ranges through checkRecords,
 * and the caller's records change only after the last test passes. encodeAll and decodeAll sit one
 * level above and turn those raw records into window values and back.
 */
#include "tav5setup/core/settings_file.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "tav5setup/core/settings_check.h"

namespace vd::tav5 {

namespace {
// The last three are the byte values 0, 0 and 2, not the digit characters.
constexpr std::uint8_t kHeader[7] = {'T', 'S', 'E', 'T', 0, 0, 2};
}

std::vector<std::uint8_t> encodeSettingsFile(const SettingsRecords& r) {
    std::vector<std::uint8_t> file(kSettingsFileSize, 0);
    std::copy(std::begin(kHeader), std::end(kHeader), file.begin());
    std::copy(r.common.begin(), r.common.end(), file.begin() + kFileCommonAt);
    // Profile k starts at 127 + 80k, so the fifth covers 447 to 526 and the zeros after it come
    // from the vector's fill.
    for (int k = 0; k < kProfileCount; ++k)
        std::copy(r.profiles[k].begin(), r.profiles[k].end(),
                  file.begin() + kFileProfilesAt + k * kProfileSize);
    return file;
}

FileError decodeSettingsFile(std::span<const std::uint8_t> file, SettingsRecords& out,
                             FieldProblem* problem) {
    if (file.size() != kSettingsFileSize)
        return FileError::WrongSize;
    ByteReader r(file);
    const auto header = r.bytes(sizeof kHeader);
    if (!r.ok() || !std::equal(header.begin(), header.end(), std::begin(kHeader)))
        return FileError::WrongHeader;
    // Filled in place of out, so a refusal further down has nothing to undo.
    SettingsRecords read;
    r.seek(kFileCommonAt);
    const auto common = r.bytes(kCommonSize);
    r.seek(kFileProfilesAt);
    for (auto& p : read.profiles) {
        const auto bytes = r.bytes(kProfileSize);
        if (r.ok())
            std::copy(bytes.begin(), bytes.end(), p.begin());
    }
    if (!r.ok())
        return FileError::WrongSize;
    std::copy(common.begin(), common.end(), read.common.begin());
    if (auto p = checkRecords(read)) {
        if (problem)
            *problem = std::move(*p);
        return FileError::OutOfRange;
    }
    out = read;
    return FileError::None;
}

const char* fileErrorText(FileError e) {
    switch (e) {
    case FileError::WrongSize:
        return "not a TAV5 settings file: it is not 800 bytes long";
    case FileError::WrongHeader:
        return "not a TAV5 settings file: the header is not \"TSET002\"";
    case FileError::OutOfRange:
        return "a damaged TAV5 settings file: a value is outside its range";
    case FileError::None:
        break;
    }
    return "";
}

SettingsRecords encodeAll(const CommonSettings& c, const std::array<Profile, kProfileCount>& p) {
    SettingsRecords r;
    r.common = encodeCommon(c);
    for (int k = 0; k < kProfileCount; ++k)
        r.profiles[k] = encodeProfile(p[k]);
    return r;
}

// The decode results can be dropped: the record types have fixed sizes, so the length test inside
// cannot fail.
void decodeAll(const SettingsRecords& r, CommonSettings& c, std::array<Profile, kProfileCount>& p) {
    decodeCommon(r.common, c);
    for (int k = 0; k < kProfileCount; ++k)
        decodeProfile(r.profiles[k], p[k]);
}

} // namespace vd::tav5
