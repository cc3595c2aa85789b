/*
 * Plays the device's side of a bootloader conversation in memory. Bytes given to receive() collect
 * in pending_ until they make a whole frame, which answer() passes on by its command byte. An
 * upload has to go in order: initBuffer() opens a buffer, writeBuffer() fills it page by page, and
 * flash() keeps the finished image. Time comes in from the caller, and poll() drops a frame that
 * stalls halfway.
 */
#include "tav5flash/core/boot_device.h"

#include "common/bytes.h"
#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/firmware_file.h"

namespace vd::tav5flash {

namespace {

// The sum leaves out the command byte in front and the checksum byte at the end: in a 7-byte frame
// it covers bytes 1 to 5.
bool checksumOk(std::span<const std::uint8_t> frame) {
    return checksumByte(frame.subspan(1, frame.size() - 2)) == frame.back();
}

} // namespace

std::vector<BootDevice::Reply> BootDevice::receive(std::span<const std::uint8_t> bytes,
                                                   Millis now) {
    std::vector<Reply> replies;
    // A stalled frame has to go before the new bytes are added, or they would be taken as its
    // continuation.
    if (auto cut = poll(now))
        replies.push_back(*cut);
    for (std::uint8_t b : bytes) {
        pending_.push_back(b);
        const std::size_t need = frameLength(pending_.front());
        // A length of 0 marks an unknown command: it is answered at once, and the next byte starts
        // a new frame.
        if (need == 0) {
            replies.push_back({kAckUnknown, 0, -1});
            pending_.clear();
        } else if (pending_.size() == need) {
            replies.push_back(answer(pending_));
            pending_.clear();
        }
    }
    lastByte_ = now;
    return replies;
}

std::optional<BootDevice::Reply> BootDevice::poll(Millis now) {
    if (pending_.empty() || now - lastByte_ < kGapMs)
        return std::nullopt;
    // Emptying pending_ also makes sure that one broken frame is reported only once.
    pending_.clear();
    return Reply{kAckErrorFormat, 0, -1};
}

std::optional<BootDevice::Millis> BootDevice::deadline() const {
    if (pending_.empty())
        return std::nullopt;
    // The exact moment from which poll() gives up, as it waits only while less than kGapMs has
    // passed.
    return lastByte_ + kGapMs;
}

BootDevice::Reply BootDevice::answer(std::span<const std::uint8_t> frame) {
    switch (frame[0]) {
    case kCmdPing:
        return {kAckPong, kCmdPing, -1};
    case kCmdInitBuffer:
        return initBuffer(frame);
    case kCmdWriteBuffer:
        return writeBuffer(frame);
    default:
        return flash(frame);
    }
}

BootDevice::Reply BootDevice::initBuffer(std::span<const std::uint8_t> frame) {
    if (!checksumOk(frame))
        return {kAckErrorChksum, kCmdInitBuffer, -1};
    ByteReader r(frame.subspan(1));
    const std::uint16_t start = r.u16le();
    const std::uint16_t length = r.u16le();
    const std::uint8_t target = r.u8();
    // The target must be 0 or 1, as it indexes flashed_. The sum is formed as int and can't wrap
    // at 16 bits: 0xF000 + 0x2000 gives 0x11000. A refused frame leaves an upload already under
    // way untouched.
    if (target > 1 || length == 0 || length % kPageBytes != 0 || start + length > kMemoryEnd)
        return {kAckErrorFormat, kCmdInitBuffer, -1};
    bufferOpen_ = true;
    target_ = target;
    start_ = start;
    length_ = length;
    buffer_.clear();
    return {kAckSuccess, kCmdInitBuffer, -1};
}

BootDevice::Reply BootDevice::writeBuffer(std::span<const std::uint8_t> frame) {
    // Counts the pages already stored, so it is the zero-based number of the page now arriving. A
    // refused page is not stored and keeps its number when sent again.
    const int page = int(buffer_.size() / kPageBytes);
    if (!checksumOk(frame))
        return {kAckErrorChksum, kCmdWriteBuffer, page};
    if (!bufferOpen_ || buffer_.size() >= length_)
        return {kAckErrorFormat, kCmdWriteBuffer, page};
    if (page == faults_.lowBatteryPage)
        return {kAckErrorLobatt, kCmdWriteBuffer, page};
    // With failTimes at 2, this page is refused twice and accepted on the third try.
    if (page == faults_.failPage && faults_.failTimes > 0) {
        --faults_.failTimes;
        return {kAckErrorChksum, kCmdWriteBuffer, page};
    }
    buffer_.insert(buffer_.end(), frame.begin() + 1, frame.end() - 1);
    return {kAckSuccess, kCmdWriteBuffer, page};
}

BootDevice::Reply BootDevice::flash(std::span<const std::uint8_t> frame) {
    if (!checksumOk(frame))
        return {kAckErrorChksum, kCmdFlash, -1};
    if (!bufferOpen_ || buffer_.size() != length_)
        return {kAckErrorFormat, kCmdFlash, -1};
    // Compares the sum over the whole image with the two bytes after the command, low byte first.
    // On a mismatch the buffer stays open and full, so the command can be repeated.
    if (imageChecksum(buffer_) != ByteReader(frame.subspan(1)).u16le())
        return {kAckErrorChksum, kCmdFlash, -1};
    flashed_[std::size_t(target_)] = Flashed{start_, buffer_};
    // After this, further pages or flash commands get a format error until a new buffer is opened.
    bufferOpen_ = false;
    return {kAckSuccess, kCmdFlash, -1};
}

} // namespace vd::tav5flash
