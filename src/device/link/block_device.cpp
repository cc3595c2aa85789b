/*
 * Plays the device's part of the protocol without I/O or a clock: receive() feeds bytes to the
 * parser, which keeps an unfinished request for the next call, and answer() builds one reply for
 * each whole request. Nothing else is remembered between requests, so the host can ask for blocks
 * in any order and more than once.
 */
#include "device/link/block_device.h"

#include <algorithm>

#include "common/bytes.h"

namespace vd::device {

BlockDevice::BlockDevice(int family, std::span<const std::uint8_t> image, std::size_t blockSize)
    : family_(family), image_(image),
      blockSize_(std::clamp<std::size_t>(blockSize, 16, kMaxBlockSize)) {}

std::vector<BlockDevice::Reply> BlockDevice::receive(std::span<const std::uint8_t> bytes) {
    parser_.push(bytes);
    std::vector<Reply> replies;
    Frame f;
    for (FrameParser::Result r; (r = parser_.next(f)) != FrameParser::Result::None;) {
        if (r == FrameParser::Result::Frame)
            replies.push_back(answer(f));
    }
    return replies;
}

BlockDevice::Reply BlockDevice::answer(const Frame& request) const {
    Reply reply;
    auto refuse = [&](std::uint8_t reason) {
        reply.type = kAnsRefused;
        reply.bytes = encodeFrame(kAnsRefused, std::span(&reason, 1));
        return reply;
    };
    ByteReader r(request.payload);
    switch (request.type) {
    case kReqIdentify: {
        std::uint8_t p[kIdentifyPayload];
        p[0] = kProtocolVersion;
        p[1] = std::uint8_t(family_);
        putU16le(p + 2, std::uint16_t(blockSize_));
        putU32le(p + 4, std::uint32_t(image_.size()));
        reply.type = kAnsIdentify;
        reply.bytes = encodeFrame(kAnsIdentify, p);
        return reply;
    }
    case kReqBlock: {
        const std::size_t block = r.u16le();
        const std::size_t offset = block * blockSize_;
        // Refuses a payload too short for a block number and a block that would start at or past
        // the image's end.
        if (!r.ok() || offset >= image_.size())
            return refuse(kRefuseBadBlock);
        // The last block may be short: 65680 bytes in blocks of 256 leave 144 bytes for block 256.
        const auto data = image_.subspan(offset, std::min(blockSize_, image_.size() - offset));
        std::vector<std::uint8_t> p(2 + data.size());
        putU16le(p.data(), std::uint16_t(block));
        std::copy(data.begin(), data.end(), p.begin() + 2);
        reply.type = kAnsBlock;
        reply.block = int(block);
        reply.bytes = encodeFrame(kAnsBlock, p);
        return reply;
    }
    default:
        return refuse(kRefuseUnknownRequest);
    }
}

} // namespace vd::device
