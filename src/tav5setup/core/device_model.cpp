/*
 * Plays the device's end byte by byte: a byte is a command or, while writeBlock_ is 0 or more,
 * part of the record that a write command announced. receive() notes when bytes came, and poll()
 * needs the same clock to notice a record that stalls.
 */
#include "tav5setup/core/device_model.h"

#include <algorithm>
#include <utility>

#include "tav5setup/core/protocol.h"

namespace vd::tav5 {

std::vector<std::uint8_t> DeviceModel::receive(std::span<const std::uint8_t> bytes, Millis now) {
    std::vector<std::uint8_t> out;
    if (!bytes.empty())
        lastByte_ = now;
    for (const std::uint8_t b : bytes) {
        if (writeBlock_ >= 0) {
            record_.push_back(b);
            if (record_.size() == blockSize(writeBlock_))
                finishWrite(out);
            continue;
        }
        command(b, out);
    }
    // Silence drops only the answers; the commands and complete records above have already taken
    // effect.
    if (faults_.silent)
        out.clear();
    return out;
}

std::vector<std::uint8_t> DeviceModel::poll(Millis now) {
    // The write command itself counts as the last byte, so a record that never begins times out
    // too: command at 1000, error answer from 1200 on.
    if (writeBlock_ < 0 || now - lastByte_ < kRecordGapMs || faults_.silent)
        return {};
    writeBlock_ = -1;
    record_.clear();
    return {kAckErrorFormat};
}

void DeviceModel::command(std::uint8_t cmd, std::vector<std::uint8_t>& out) {
    if (cmd == kCmdPing) {
        out.push_back(kAckPong);
    } else if (cmd == kCmdVersion) {
        if (faults_.noVersion)
            return;
        out.insert(out.end(), version_.begin(), version_.end());
        out.push_back(kAckSuccess);
    } else if (cmd >= kCmdRead && cmd < kCmdRead + kBlockCount) {
        const int block = cmd - kCmdRead;
        const std::span<const std::uint8_t> rec =
            block == 0 ? std::span<const std::uint8_t>(records_.common)
                       : std::span<const std::uint8_t>(records_.profiles[block - 1]);
        out.insert(out.end(), rec.begin(), rec.end());
        out.push_back(kAckSuccess);
    } else if (cmd >= kCmdWrite && cmd < kCmdWrite + kBlockCount) {
        // From here on bytes are record data, even those that look like commands, until
        // blockSize() of them arrived.
        writeBlock_ = cmd - kCmdWrite;
        record_.clear();
    } else {
        out.push_back(kAckUnknown);
    }
}

void DeviceModel::finishWrite(std::vector<std::uint8_t>& out) {
    // Record mode ends before any early return, so the next byte is a command again whatever the
    // answer.
    const int block = std::exchange(writeBlock_, -1);
    if (faults_.lowBattery) {
        out.push_back(kAckLowBattery);
        return;
    }
    // A refused write leaves the stored records and the write count as they were.
    if (faults_.answerCode != 0 && block == faults_.answerBlock) {
        out.push_back(std::uint8_t(faults_.answerCode));
        return;
    }
    if (block == 0)
        std::copy(record_.begin(), record_.end(), records_.common.begin());
    else
        std::copy(record_.begin(), record_.end(), records_.profiles[block - 1].begin());
    ++writes_;
    out.push_back(kAckSuccess);
}

} // namespace vd::tav5
