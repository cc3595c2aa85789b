// Number texts as the windows and files show them.
#pragma once

#include <string>

namespace vd {

// Fixed-point text with the given decimals. The value is first rounded to 10 significant
// digits, then that decimal number is rounded half away from zero to the decimals, so that a
// value such as 2.675 (stored as 2.67499999...) shows "2.68" as users expect. A value that
// rounds to zero never shows a minus sign. Decimal separator ".".
std::string formatFixed(double value, int decimals);

// General format with 6 significant digits, as tour files store floats: "134.568", "0",
// "1e+06". Independent of the process locale; decimal separator ".".
std::string formatGeneral6(double value);

} // namespace vd
