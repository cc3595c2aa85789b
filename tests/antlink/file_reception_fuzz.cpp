// File reception: any sequence of device answers and broken bursts keeps the received bytes
// within what the recording's header announced and never writes a file longer than that.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "antlink/core/file_receiver.h"

namespace {

struct CheckedSink : vd::antlink::RecordingSink {
    std::uint32_t end = 0;
    bool writeAt(std::uint32_t offset, std::span<const std::uint8_t> bytes) override {
        end = std::max<std::uint32_t>(end, offset + std::uint32_t(bytes.size()));
        // N is 16 bits: no recording is longer than 65536 blocks.
        if (end > 65536u * 64)
            std::abort();
        return true;
    }
    bool finish(std::uint32_t length) override {
        if (length % 64 != 0 || length > 65536u * 64)
            std::abort();
        return true;
    }
    void abandon() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::antlink;
    FileReceiver rx;
    rx.begin(data && size ? data[0] : 0, std::make_unique<CheckedSink>());
    // Records of 9 bytes: a selector, then the 8 bytes of an answer.
    for (std::size_t at = 1; at + 9 <= size && rx.active(); at += 9) {
        if (data[at] == 0xFF) {
            rx.resumeBlock();
            continue;
        }
        Packet p;
        std::copy(data + at + 1, data + at + 9, p.begin());
        // The sequence byte as the device would send it, unless the selector says otherwise.
        if (data[at] & 1)
            p[0] = std::uint8_t(answer::kRecording + rx.expectedSequence());
        rx.packet(p);
        if (rx.bytesReceived() > 21 && rx.totalBytes() && rx.bytesReceived() > rx.totalBytes())
            std::abort();
        if (rx.percentage() > 100)
            std::abort();
    }
    return 0;
}
