// Runs a BlockHost over a ByteLink: the reader library's window steps it from its event loop,
// tests run it to the end.
#pragma once

#include "device/link/block_host.h"
#include "device/link/link_runner.h"

namespace vd::device {

class BlockDownload : public LinkRunner<BlockHost> {
public:
    using LinkRunner::LinkRunner;
    static BlockHost::Millis steadyMillis() { return device::steadyMillis(); }
};

} // namespace vd::device
