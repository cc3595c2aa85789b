/*
 * Builds and parses the serial frames exchanged with the stick. Encoding keeps no state, while the
 * decoder holds unfinished bytes between calls, so a frame may arrive in several pieces. Both
 * sides compute the same XOR over everything before the checksum byte.
 */
#include "antlink/core/ant_message.h"

#include <algorithm>

namespace vd::antlink {

// Only packet 0 gets sequence 0, so packet 4 wraps to 1; packet 5 as the last one gives 2 << 5 |
// 0x80 = 0xC0. The channel bits stay zero.
std::uint8_t burstSequence(std::size_t packetIndex, bool last) {
    const std::uint8_t seq = packetIndex == 0 ? 0 : std::uint8_t((packetIndex - 1) % 3 + 1);
    return std::uint8_t(seq << 5 | (last ? kBurstLast : 0));
}

std::vector<std::uint8_t> encodeMessage(std::uint8_t id, std::span<const std::uint8_t> data) {
    const std::size_t n = std::min(data.size(), kMaxData);
    std::vector<std::uint8_t> out;
    out.reserve(n + 4);
    out.push_back(kSync);
    out.push_back(std::uint8_t(n));
    out.push_back(id);
    out.insert(out.end(), data.begin(), data.begin() + n);
    std::uint8_t x = 0;
    for (std::uint8_t b : out)
        x ^= b;
    out.push_back(x);
    return out;
}

std::vector<Message> MessageDecoder::feed(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<Message> out;
    std::size_t pos = 0;
    for (;;) {
        const auto sync = std::find(pending_.begin() + pos, pending_.end(), kSync);
        pos = std::size_t(sync - pending_.begin());
        const std::size_t avail = pending_.size() - pos;
        if (avail < 2)
            break;
        const std::size_t len = pending_[pos + 1];
        if (len == 0 || len > kMaxData) {
            ++dropped_;
            ++pos;
            continue;
        }
        if (avail < len + 4)
            break;
        std::uint8_t x = 0;
        for (std::size_t i = 0; i < len + 3; ++i)
            x ^= pending_[pos + i];
        if (x != pending_[pos + len + 3]) {
            ++dropped_;
            // Only the sync byte is skipped, so an intact frame that begins inside the damaged
            // bytes is still found.
            ++pos;
            continue;
        }
        Message m;
        m.id = pending_[pos + 2];
        m.data.assign(pending_.begin() + pos + 3, pending_.begin() + pos + 3 + len);
        out.push_back(std::move(m));
        pos += len + 4;
    }
    // An unfinished frame starts at pos and stays for the next call.
    pending_.erase(pending_.begin(), pending_.begin() + pos);
    return out;
}

} // namespace vd::antlink
