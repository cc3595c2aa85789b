#include "vximport/core/link_session.h"

#include <charconv>

#include "antlink/core/link_types.h"

namespace vd::vximport {

std::uint8_t LinkSession::open() {
    if (open_)
        return antlink::kDone;
    const std::uint8_t result = calls_.init();
    open_ = result == antlink::kDone;
    return result;
}

void LinkSession::close() {
    if (!open_)
        return;
    calls_.close();
    open_ = false;
}

PairStart LinkSession::startPairing() {
    if (const std::uint8_t opened = open(); opened != antlink::kDone)
        return {PairStart::NotOpened, opened};
    std::uint8_t result = calls_.pairingRequest();
    if (result == antlink::kDone)
        return {PairStart::Searching, result};
    // A channel that does not open on a stick that worked before: the stick may have been
    // pulled out (and plugged in again); only opening it afresh tells.
    close();
    if (const std::uint8_t reopened = open(); reopened != antlink::kDone)
        return {PairStart::StickGone, reopened};
    result = calls_.pairingRequest();
    if (result == antlink::kDone)
        return {PairStart::Searching, result};
    close();
    return {PairStart::StickSilent, result};
}

bool LinkSession::stickStillThere() {
    close();
    return open() == antlink::kDone;
}

int searchSeconds(const std::string& setting) {
    int seconds = 0;
    const char* end = setting.data() + setting.size();
    const auto [ptr, ec] = std::from_chars(setting.data(), end, seconds);
    if (ec != std::errc() || ptr != end || seconds < 5 || seconds > 300)
        return kDefaultSearchSeconds;
    return seconds;
}

} // namespace vd::vximport
