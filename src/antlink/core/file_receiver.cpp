#include "antlink/core/file_receiver.h"

#include <algorithm>

namespace vd::antlink {
namespace {
constexpr std::uint32_t kBlock = 64;
constexpr std::uint32_t kDataPerPacket = 7;
} // namespace

void FileReceiver::begin(std::uint16_t index, std::unique_ptr<RecordingSink> sink) {
    abandon();
    sink_ = std::move(sink);
    index_ = index;
    received_ = 0;
    total_ = 0;
    totalKnown_ = false;
    positioned_ = false;
    expected_ = 0;
}

void FileReceiver::abandon() {
    if (sink_)
        sink_->abandon();
    sink_.reset();
}

FileReceiver::Outcome FileReceiver::refuse() {
    abandon();
    return Outcome::Refused;
}

FileReceiver::Outcome FileReceiver::packet(std::span<const std::uint8_t, kPacketSize> p) {
    if (!sink_)
        return Outcome::NotMine;
    if (p[0] == answer::kRecording + expected_)
        return expected_ == 0 ? position(p) : data(p);
    if (p[0] == answer::kFileEnd && positioned_)
        return end();
    return Outcome::NotMine;
}

FileReceiver::Outcome FileReceiver::position(std::span<const std::uint8_t, kPacketSize> p) {
    if ((p[1] | p[2] << 8) != index_)
        return Outcome::NotMine;
    const std::uint32_t at = std::uint32_t(p[3] | p[4] << 8) * kBlock;
    // The device may only go back to what is already here; a jump ahead would leave a hole.
    if (at > received_ || (totalKnown_ && at >= total_))
        return Outcome::NotMine;
    received_ = at;
    expected_ = 1;
    positioned_ = true;
    return Outcome::Taken;
}

FileReceiver::Outcome FileReceiver::data(std::span<const std::uint8_t, kPacketSize> p) {
    std::uint32_t n = kDataPerPacket;
    if (totalKnown_) {
        if (received_ >= total_)
            return refuse();
        // The last packet of a file runs past its end; those bytes are not part of it.
        n = std::min(n, total_ - received_);
    }
    if (!sink_->writeAt(received_, p.subspan(1, n)))
        return refuse();
    received_ += n;
    if (received_ == 14) {
        lowBlockCount_ = p[7];
        total_ = lowBlockCount_;
    } else if (received_ == 21) {
        total_ = (256u * p[1] + lowBlockCount_ + 1) * kBlock;
        totalKnown_ = true;
    }
    expected_ = expected_ == 15 ? 1 : std::uint8_t(expected_ + 1);
    return Outcome::Taken;
}

FileReceiver::Outcome FileReceiver::end() {
    const std::uint32_t length = (received_ + kBlock - 1) / kBlock * kBlock;
    // A file must hold what its header announced, padded to whole blocks.
    if (!totalKnown_ || length != total_)
        return refuse();
    received_ = length;
    const bool ok = sink_->finish(length);
    sink_.reset();
    return ok ? Outcome::Complete : Outcome::Refused;
}

std::uint16_t FileReceiver::resumeBlock() {
    std::uint32_t block = received_ / kBlock;
    // Every byte arrived but the end did not: the device is asked for the last block again,
    // since it refuses a block past the end of the file.
    if (totalKnown_ && received_ >= total_ && block > 0)
        --block;
    received_ = block * kBlock;
    // Back inside the first block the header's block count is gone with the bytes dropped:
    // it is read again as they arrive again, not taken from the low byte alone.
    if (received_ < 21) {
        total_ = 0;
        totalKnown_ = false;
    }
    expected_ = 0;
    // Only the position packet of the new request may follow, not a stale end of file.
    positioned_ = false;
    return std::uint16_t(block);
}

std::uint16_t FileReceiver::percentage() const {
    if (received_ <= 21 || total_ == 0)
        return 0;
    return std::uint16_t(std::uint64_t(received_) * 100 / total_);
}

} // namespace vd::antlink
