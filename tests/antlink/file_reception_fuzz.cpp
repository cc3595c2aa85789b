// File reception: any sequence of device answers and broken bursts keeps the received bytes
// within what the recording's header announced and never writes a file longer than that; and a
// device that answers each request from the block it was asked for brings every short recording
// in whole, wherever its bursts break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "antlink/core/file_receiver.h"

namespace {

using namespace vd::antlink;

struct CheckedSink : RecordingSink {
    std::vector<std::uint8_t>* file;
    bool* finished;
    CheckedSink(std::vector<std::uint8_t>* f, bool* done) : file(f), finished(done) {}
    bool writeAt(std::uint32_t offset, std::span<const std::uint8_t> bytes) override {
        // N is 16 bits: no recording is longer than 65536 blocks.
        if (offset + bytes.size() > 65536u * 64)
            std::abort();
        if (file->size() < offset + bytes.size())
            file->resize(offset + bytes.size());
        std::copy(bytes.begin(), bytes.end(), file->begin() + offset);
        return true;
    }
    bool finish(std::uint32_t length) override {
        if (length % 64 != 0 || length > 65536u * 64)
            std::abort();
        file->resize(length);
        *finished = true;
        return true;
    }
    void abandon() override {}
};

// Arbitrary answers: records of 9 bytes, a selector, then the 8 bytes of an answer.
void arbitraryAnswers(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file;
    bool finished = false;
    FileReceiver rx;
    rx.begin(data[0], std::make_unique<CheckedSink>(&file, &finished));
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
}

// The answers of one request from block: the position packet, 7 file bytes a packet, the end.
std::vector<Packet> burstFrom(const std::vector<std::uint8_t>& recording, std::uint16_t index,
                              std::uint16_t block) {
    std::vector<Packet> out;
    out.push_back({std::uint8_t(answer::kRecording), std::uint8_t(index), std::uint8_t(index >> 8),
                   std::uint8_t(block), std::uint8_t(block >> 8)});
    std::uint8_t seq = 1;
    for (std::size_t at = block * 64u; at < recording.size(); at += 7) {
        Packet p{};
        p[0] = std::uint8_t(answer::kRecording + seq);
        for (std::size_t i = 0; i < 7 && at + i < recording.size(); ++i)
            p[1 + i] = recording[at + i];
        out.push_back(p);
        seq = seq == 15 ? 1 : std::uint8_t(seq + 1);
    }
    out.push_back({answer::kFileEnd});
    return out;
}

// A recording of 1 to 4 blocks whose bursts break after the packet counts the input gives;
// after the breaks one burst runs whole, and the file must then be complete and unchanged.
void brokenBursts(const std::uint8_t* data, std::size_t size) {
    const std::uint16_t blocks = data[1] % 4;
    std::vector<std::uint8_t> recording((blocks + 1u) * 64);
    for (std::size_t i = 0; i < recording.size(); ++i)
        recording[i] = std::uint8_t(i * 13 + data[0]);
    recording[13] = std::uint8_t(blocks);
    recording[14] = 0;

    std::vector<std::uint8_t> file;
    bool finished = false;
    FileReceiver rx;
    rx.begin(7, std::make_unique<CheckedSink>(&file, &finished));
    std::uint16_t block = 0;
    for (std::size_t at = 2;; ++at) {
        const auto burst = burstFrom(recording, 7, block);
        // The break comes after this many packets; the last round runs whole.
        const std::size_t breakAfter = at < size ? data[at] % burst.size() : burst.size();
        FileReceiver::Outcome last = FileReceiver::Outcome::NotMine;
        for (std::size_t i = 0; i < breakAfter; ++i) {
            last = rx.packet(burst[i]);
            if (last == FileReceiver::Outcome::Refused)
                std::abort();
        }
        if (breakAfter == burst.size()) {
            if (last != FileReceiver::Outcome::Complete || !finished || file != recording)
                std::abort();
            return;
        }
        block = rx.resumeBlock();
        if (std::size_t(block) * 64 > rx.bytesReceived() || block > blocks)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    if (data[0] & 0x80)
        brokenBursts(data, size);
    else
        arbitraryAnswers(data, size);
    return 0;
}
