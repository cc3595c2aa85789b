// Reception of one recording file from the device's answers.
//
// The device sends a position packet 0xA0 (bytes 1-2 the recording index, bytes 3-4 the first
// 64-byte block it sends), then data packets 0xA1..0xAF of 7 file bytes each, the sequence
// running 1..15 and again from 1, and finally 0xE0. The file's own header announces its length:
// byte 13 (the 14th byte received) is the low byte of the block count N, byte 14 (the 21st)
// its high byte, and the file holds (N + 1) * 64 bytes. A broken burst resumes at the last whole
// block received.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "antlink/core/device_packets.h"

namespace vd::antlink {

// Where the received bytes go.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    virtual bool writeAt(std::uint32_t offset, std::span<const std::uint8_t> bytes) = 0;
    // The reception is whole: length bytes (any not written read as zero) become the file.
    virtual bool finish(std::uint32_t length) = 0;
    // The reception failed: nothing of it may remain as if it were the recording.
    virtual void abandon() = 0;
};

class FileReceiver {
public:
    enum class Outcome {
        NotMine,  // not the packet expected next: the answer goes its ordinary way
        Taken,    // a position or data packet, stored
        Complete, // 0xE0: the file is whole
        Refused,  // damaged reception: more bytes than announced, a short file, a failed write
    };

    // Starts a new reception of recording index into sink.
    void begin(std::uint16_t index, std::unique_ptr<RecordingSink> sink);
    bool active() const { return sink_ != nullptr; }

    // Handles one device answer.
    Outcome packet(std::span<const std::uint8_t, kPacketSize> p);
    // After a broken burst: back to the last whole block (the last block of the file when only
    // the end packet is missing); returns that block, from which the device is asked to send
    // again. A position packet is taken only for a block already held: one further ahead would
    // leave a hole where no byte arrived.
    std::uint16_t resumeBlock();
    // Drops the reception and what was written of it.
    void abandon();

    std::uint16_t index() const { return index_; }
    std::uint32_t bytesReceived() const { return received_; }
    std::uint32_t totalBytes() const { return total_; }
    std::uint8_t expectedSequence() const { return expected_; }
    // Progress in percent: 0 until more than 21 bytes have arrived.
    std::uint16_t percentage() const;

private:
    Outcome position(std::span<const std::uint8_t, kPacketSize> p);
    Outcome data(std::span<const std::uint8_t, kPacketSize> p);
    Outcome end();
    Outcome refuse();

    std::unique_ptr<RecordingSink> sink_;
    std::uint16_t index_ = 0;
    std::uint32_t received_ = 0;
    std::uint32_t total_ = 0;
    bool totalKnown_ = false;
    bool positioned_ = false;
    std::uint8_t expected_ = 0;
    std::uint8_t lowBlockCount_ = 0;
};

} // namespace vd::antlink
