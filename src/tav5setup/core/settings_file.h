// The TAV5 settings file: exactly 800 bytes.
//   0    "TSET"            4 bytes
//   4    0, 0, 2           format version, accepted only as "TSET002"
//   7    common record     40 bytes
//   47   zero              80 bytes (not used)
//   127  profiles 1 to 5   5 x 80 bytes
//   527  zero              273 bytes
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tav5setup/core/settings_records.h"

namespace vd::tav5 {

inline constexpr std::size_t kSettingsFileSize = 800;
// How much of a file is read to check it: enough that a file of another size is told apart as
// such ("not a settings file") rather than refused as too large.
inline constexpr std::size_t kMaxSettingsFileRead = 64 * 1024;
inline constexpr std::size_t kFileCommonAt = 7;
inline constexpr std::size_t kFileProfilesAt = 127;
static_assert(kFileCommonAt + kCommonSize + kProfileSize == kFileProfilesAt);
static_assert(kFileProfilesAt + kProfileCount * kProfileSize + 273 == kSettingsFileSize);

// The raw records a settings file or a device holds.
struct SettingsRecords {
    CommonRecord common{};
    std::array<ProfileRecord, kProfileCount> profiles{};
    bool operator==(const SettingsRecords&) const = default;
};

enum class FileError { None, WrongSize, WrongHeader, OutOfRange };
struct FieldProblem;

std::vector<std::uint8_t> encodeSettingsFile(const SettingsRecords& r);
// The records of a settings file (out unchanged when it is refused). A file whose values the
// window cannot hold is refused as OutOfRange; problem, when given, then names the field.
FileError decodeSettingsFile(std::span<const std::uint8_t> file, SettingsRecords& out,
                             FieldProblem* problem = nullptr);
// English text of a refusal, for messages and the CLI.
const char* fileErrorText(FileError e);

// Both directions between the window's values and the records.
SettingsRecords encodeAll(const CommonSettings& c, const std::array<Profile, kProfileCount>& p);
// Fills the values from the records (profiles keep an unknown interval as it was).
void decodeAll(const SettingsRecords& r, CommonSettings& c, std::array<Profile, kProfileCount>& p);

} // namespace vd::tav5
