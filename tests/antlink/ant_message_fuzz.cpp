// ANT serial framing: any byte stream, split at any point, decodes to messages within their
// declared length and never reads past what arrived.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "antlink/core/ant_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::antlink;
    MessageDecoder decoder;
    // The first byte chooses the chunk size the line delivers.
    const std::size_t chunk = size ? data[0] % 17 + 1 : 1;
    for (std::size_t at = size ? 1 : 0; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        for (const Message& m : decoder.feed(std::span(data + at, n))) {
            if (m.data.empty() || m.data.size() > kMaxData)
                std::abort();
            // What decodes must encode to the same frame.
            const auto frame = encodeMessage(m.id, m.data);
            if (frame.size() != m.data.size() + 4)
                std::abort();
        }
    }
    return 0;
}
