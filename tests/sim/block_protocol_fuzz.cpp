// Arbitrary bytes from the line into both sides of the memory block protocol: the host first as
// a fresh download, then after a good identify answer, so block answers are parsed too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/link/block_device.h"
#include "device/link/block_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd::device;
    const std::span<const std::uint8_t> input(data, size);

    BlockDevice device(kFamilyTav4Line, input);
    device.receive(input);

    std::uint8_t identify[kIdentifyPayload] = {
        kProtocolVersion, kFamilyTav4Line, 0, 1, 0, 0x80, 0, 0};
    for (bool identified : {false, true}) {
        BlockHost host(kFamilyTav4Line, 9600);
        BlockHost::Millis now = 0;
        host.start(now);
        if (identified)
            host.receive(encodeFrame(kAnsIdentify, identify), now);
        // Chunks of varying length, with time passing between them.
        for (std::size_t pos = 0; pos < size && host.running();) {
            const std::size_t n = std::min<std::size_t>(1 + data[pos] % 64, size - pos);
            host.receive(input.subspan(pos, n), now);
            now += data[pos] % 200;
            host.poll(now);
            host.takeOutput();
            pos += n;
        }
    }
    return 0;
}
