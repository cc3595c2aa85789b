// Writing a whole file so that readers never see a half-written one.
#pragma once

#include <string>
#include <string_view>

#include "common/status.h"

namespace vd::vx {

// Writes content to a new file beside path and renames it over path when complete.
Status writeFileReplacing(const std::string& path, std::string_view content);

} // namespace vd::vx
