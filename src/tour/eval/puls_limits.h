// Checks of typed input on the rider and pulse pages: weights and the heart-rate limits.
#pragma once

#include <optional>
#include <string_view>

namespace vd::tour {

// A whole decimal number, optionally signed, with nothing before or after it; nothing for any
// other text or a number outside the int range.
std::optional<int> ParseWholeNumber(std::string_view text);

enum class LimitError {
    None,
    Malformed, // not a whole number: "Die Eingabe im Feld ... ist fehlerhaft!"
    Order,     // upper not above lower, or lower not below upper
};

struct LimitInput {
    LimitError error = LimitError::None;
    int value = 0;
};

// A typed upper limit against the current lower limit; an empty text reads as 0.
LimitInput CheckUpperLimit(std::string_view text, int lower);
// A typed lower limit against the current upper limit; an empty text reads as 0.
LimitInput CheckLowerLimit(std::string_view text, int upper);

} // namespace vd::tour
