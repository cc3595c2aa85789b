// The CLI's --from-json input read by nlohmann-json, strictly: one value and nothing after it,
// no comments, UTF-8 only, nesting limited, and a key given twice in one object refused by name
// (a JSON object whose last duplicate silently wins would hide a typing slip).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace vd::cli {

inline constexpr int kMaxJsonDepth = 64;

// The value of a JSON text; nothing with error set ("not JSON: parse error at line 3, column 5:
// ...", "\"sEdAlt\" is given twice in one object") when it is not JSON or repeats a key.
std::optional<Json> parseJson(std::string_view text, std::string& error);

} // namespace vd::cli
