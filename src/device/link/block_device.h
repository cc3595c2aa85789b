// Device side of the memory block protocol: answers identify and block requests from a memory
// image. Requests that arrive damaged are ignored (the host asks again after its timeout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/link/block_protocol.h"
#include "device/link/frame.h"

namespace vd::device {

class BlockDevice {
public:
    struct Reply {
        std::uint8_t type = 0;
        int block = -1; // block number of a block answer, else -1
        std::vector<std::uint8_t> bytes;
    };

    // The image is not copied; it must outlive the device.
    BlockDevice(int family, std::span<const std::uint8_t> image,
                std::size_t blockSize = kBlockSize);

    // The answers to the complete requests among the bytes received so far.
    std::vector<Reply> receive(std::span<const std::uint8_t> bytes);

private:
    Reply answer(const Frame& request) const;

    int family_;
    std::span<const std::uint8_t> image_;
    std::size_t blockSize_;
    FrameParser parser_;
};

} // namespace vd::device
