// Diagnostic trace of the derived-value computation.
//
// A failing block of a computation reports its text here and the work goes on with the next
// block. The trace is discarded unless a sink is installed (a debugging or test hook).
#pragma once

#include <string_view>

namespace vd::tour {

using TraceSink = void (*)(std::string_view text);

// nullptr restores the default, which discards every text.
void SetTraceSink(TraceSink sink);
void Trace(std::string_view text);

} // namespace vd::tour
