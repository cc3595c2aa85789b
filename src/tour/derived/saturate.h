// Truncation to int that stays defined for any input: values from damaged files can be huge.
#pragma once

#include <climits>
#include <cmath>

namespace vd::tour {

// Truncates towards zero, saturating at ±INT_MAX (symmetric, so std::abs stays defined);
// NaN gives 0.
inline int saturatingTrunc(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= double(INT_MAX))
        return INT_MAX;
    if (x <= -double(INT_MAX))
        return -INT_MAX;
    return int(x);
}

inline int saturatingInt(long long x) {
    return x > INT_MAX ? INT_MAX : x < -INT_MAX ? -INT_MAX : int(x);
}

} // namespace vd::tour
