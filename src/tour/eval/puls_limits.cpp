/*
 * Parses typed whole numbers and checks one heart-rate limit against the other, returning an error
 * kind with the number read.
 */
#include "tour/eval/puls_limits.h"

#include <charconv>

namespace vd::tour {

std::optional<int> ParseWholeNumber(std::string_view text) {
    // from_chars accepts a minus sign but no plus, so one leading plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // "12a" stops before the end of the text and an out-of-range number sets ec; both are refused.
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

namespace {

std::optional<int> limitValue(std::string_view text) {
    if (text.empty())
        return 0;
    return ParseWholeNumber(text);
}

} // namespace

LimitInput CheckUpperLimit(std::string_view text, int lower) {
    const std::optional<int> v = limitValue(text);
    if (!v)
        return {LimitError::Malformed, 0};
    // Equal limits are refused too: 120 against a lower limit of 120 gives Order, with the number
    // still returned.
    if (*v <= lower)
        return {LimitError::Order, *v};
    return {LimitError::None, *v};
}

LimitInput CheckLowerLimit(std::string_view text, int upper) {
    const std::optional<int> v = limitValue(text);
    if (!v)
        return {LimitError::Malformed, 0};
    if (*v >= upper)
        return {LimitError::Order, *v};
    return {LimitError::None, *v};
}

} // namespace vd::tour
