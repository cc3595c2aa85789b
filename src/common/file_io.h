// Whole-file reading and safe whole-file writing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The bytes of a file; nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path);

// Writes a temporary file in the target's folder and renames it over the target, so that a
// failed write never leaves a half-written file and an existing file stays as it was. Returns
// false when any step fails.
bool writeFileAtomic(const std::string& path, std::string_view bytes);

} // namespace vd
