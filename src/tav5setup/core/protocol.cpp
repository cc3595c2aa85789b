#include "tav5setup/core/protocol.h"

#include "tav5setup/core/settings_records.h"

namespace vd::tav5 {

std::size_t blockSize(int block) { return block == 0 ? kCommonSize : kProfileSize; }

const char* ackText(int code) {
    static constexpr const char* kTexts[] = {
        "CMD_ACK_success",        "CMD_ACK_unknown",      "CMD_ACK_spurious",
        "CMD_ACK_error_format",   "CMD_ACK_error_chksum", "CMD_ACK_error_internal",
        "CMD_ACK_pong",           "CMD_ACK_error_lobatt"};
    if (code < kAckSuccess || code > kAckLowBattery)
        return "unknown";
    return kTexts[code - kAckSuccess];
}

} // namespace vd::tav5
