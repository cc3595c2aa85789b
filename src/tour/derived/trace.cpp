/*
 * Passes each text to one process-wide sink, or drops it when none is set.
 */
#include "tour/derived/trace.h"

namespace vd::tour {

namespace {
TraceSink g_sink = nullptr;
} // namespace

void SetTraceSink(TraceSink sink) {
    g_sink = sink;
}

void Trace(std::string_view text) {
    if (g_sink)
        g_sink(text);
}

} // namespace vd::tour
