/*
 * Drives a download one request at a time: send() queues a request and sets its deadline,
 * receive() passes whole frames to handle(), and an accepted answer triggers the next request
 * until every block is in. Damage or a timeout goes through attemptFailed() into a drain, after
 * which poll() sends the same request again. The deadline field serves both the wait for an answer
 * and the wait for a quiet line, so its meaning depends on the state.
 */
#include "device/link/block_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/bytes.h"
#include "device/link/block_protocol.h"

namespace vd::device {
namespace {

constexpr double kSlackMs = 250;  // the device's own turn-around and the OS's scheduling
constexpr double kQuietBytes = 8; // quiet line needed before a request is sent again
constexpr double kQuietSlackMs = 20;
// Size of a block request, 8 bytes; an identify request has no payload and is 2 bytes shorter.
constexpr std::size_t kRequestBytes = kFrameOverhead + 2;

} // namespace

BlockHost::BlockHost(int family, int baud) : family_(family), byteMs_(byteMs(baud)) {}

// Size of the answer now expected: 14 bytes for identify, then 264 with blocks of 256.
std::size_t BlockHost::answerBytes() const {
    return kFrameOverhead + (identified_ ? 2 + blockSize_ : kIdentifyPayload);
}

// Works only from Idle, so a host that has finished or failed cannot be started again.
void BlockHost::start(Millis now) {
    if (state_ != State::Idle)
        return;
    send(now);
}

void BlockHost::send(Millis now) {
    std::vector<std::uint8_t> frame;
    if (!identified_) {
        frame = encodeFrame(kReqIdentify, {});
    } else {
        std::uint8_t block[2];
        putU16le(block, std::uint16_t(next_));
        frame = encodeFrame(kReqBlock, block);
    }
    out_.insert(out_.end(), frame.begin(), frame.end());
    // Leftover bytes of an earlier answer must not be joined to the new one.
    parser_.clear();
    state_ = State::Waiting;
    // Twice the time request and answer need on the line, so a slow device still makes it.
    const double lineMs = double(kRequestBytes + answerBytes()) * byteMs_;
    // At 9600 baud an identify round is 22 bytes or about 22.9 ms, which gives 296 ms; a block of
    // 256 gives 817 ms.
    deadline_ = now + Millis(std::ceil(2 * lineMs + kSlackMs));
}

void BlockHost::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (bytes.empty())
        return;
    if (state_ == State::Draining) {
        // Bytes are thrown away while draining, and each arrival restarts the quiet time, 29 ms at
        // 9600 baud, but never beyond drainEnd_.
        deadline_ =
            std::min(drainEnd_, now + Millis(std::ceil(kQuietBytes * byteMs_ + kQuietSlackMs)));
        return;
    }
    if (state_ != State::Waiting)
        return;
    parser_.push(bytes);
    Frame f;
    for (;;) {
        const auto r = parser_.next(f);
        if (r == FrameParser::Result::None)
            return;
        if (r == FrameParser::Result::BadFrame) {
            attemptFailed(true, now);
            return;
        }
        handle(f, now);
        if (state_ != State::Waiting)
            return;
    }
}

void BlockHost::handle(const Frame& f, Millis now) {
    // A refusal ends the download at once, without further tries.
    if (f.type == kAnsRefused) {
        fail(Failure::Refused);
        return;
    }
    const bool taken = identified_ ? takeBlock(f) : takeIdentify(f);
    if (!taken || state_ == State::Failed)
        return; // a late answer to an earlier request
    attempts_ = 0;
    sawDamage_ = false;
    // Cannot hold right after identify, because an accepted image size is never 0 and so gives at
    // least one block.
    if (next_ == blocks_) {
        state_ = State::Done;
        return;
    }
    send(now);
}

bool BlockHost::takeIdentify(const Frame& f) {
    if (f.type != kAnsIdentify)
        return false;
    ByteReader r(f.payload);
    const std::uint8_t version = r.u8();
    const std::uint8_t family = r.u8();
    const std::size_t blockSize = r.u16le(); // bytes
    const std::size_t imageSize = r.u32le(); // bytes
    // All checks come before any field is set, so the sizes used later are known to fit. On a
    // mismatch the function still returns true, and handle() sees the failure by the state.
    if (!r.ok() || version != kProtocolVersion || family != family_ ||
        !isImageSizeOf(family_, imageSize) || blockSize == 0 || blockSize > kMaxBlockSize ||
        (imageSize + blockSize - 1) / blockSize > 0x10000) { // block numbers are 16 bit
        fail(Failure::WrongDevice);
        return true;
    }
    identified_ = true;
    blockSize_ = blockSize;
    // Rounded up to take in a short last block: 65680 bytes at 256 per block make 257 blocks.
    blocks_ = (imageSize + blockSize - 1) / blockSize;
    image_.assign(imageSize, 0);
    next_ = 0;
    return true;
}

bool BlockHost::takeBlock(const Frame& f) {
    if (f.type != kAnsBlock)
        return false;
    ByteReader r(f.payload);
    // A repeated answer to an earlier request carries another number; it is passed over and the
    // deadline keeps running.
    if (r.u16le() != next_ || !r.ok())
        return false;
    const std::size_t offset = next_ * blockSize_;
    const std::size_t length = std::min(blockSize_, image_.size() - offset);
    if (r.remaining() != length)
        return false;
    const auto data = r.bytes(length);
    std::copy(data.begin(), data.end(), image_.begin() + std::ptrdiff_t(offset));
    ++next_;
    return true;
}

// A passed deadline means a lost answer while waiting. While draining it means the line is quiet
// and the request can go out again, unless the drain's own limit is reached, which counts as one
// more failed try.
void BlockHost::poll(Millis now) {
    if (!running() || now < deadline_)
        return;
    if (state_ == State::Waiting) {
        attemptFailed(false, now);
    } else if (now >= drainEnd_) {
        attemptFailed(false, now); // the line never went quiet
    } else {
        send(now);
    }
}

void BlockHost::attemptFailed(bool damaged, Millis now) {
    sawDamage_ = sawDamage_ || damaged;
    // The fourth failure in a row for one request is final. One damaged answer among them is
    // enough to report BadAnswers, even if the last try simply timed out.
    if (++attempts_ >= kAttempts) {
        fail(sawDamage_ ? Failure::BadAnswers : Failure::NoAnswer);
        return;
    }
    state_ = State::Draining;
    parser_.clear();
    const double lineMs = double(answerBytes()) * byteMs_;
    drainEnd_ = now + Millis(std::ceil(2 * lineMs + kSlackMs));
    deadline_ = now + Millis(std::ceil(kQuietBytes * byteMs_ + kQuietSlackMs));
}

void BlockHost::lineClosed() {
    // A line that closes after Done leaves the finished image untouched.
    if (running() || state_ == State::Idle)
        fail(Failure::Disconnected);
}

void BlockHost::fail(Failure why) {
    state_ = State::Failed;
    failure_ = why;
    // Drops the partly filled image, so image() never shows an incomplete memory after a failure.
    image_.clear();
}

std::vector<std::uint8_t> BlockHost::takeOutput() {
    // Leaves out_ empty, so the same bytes are not handed out twice.
    return std::exchange(out_, {});
}

const char* failureText(BlockHost::Failure f) {
    using F = BlockHost::Failure;
    switch (f) {
    case F::NoAnswer:
        return "the device does not answer";
    case F::BadAnswers:
        return "the device's answers keep arriving damaged";
    case F::WrongDevice:
        return "the device is not of the family asked for";
    case F::Refused:
        return "the device refused a request";
    case F::Disconnected:
        return "the line went away";
    case F::None:
        break;
    }
    return "the download was cancelled";
}

} // namespace vd::device
