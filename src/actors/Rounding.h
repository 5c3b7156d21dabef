// Real-to-integer conversion for the actors: to the nearest integer, ties to even, in single precision.
#pragma once

#include <cmath>
#include <cstdint>

// Written out instead of left to std::nearbyint so that the result never depends on the
// floating-point environment's rounding mode. Values beyond the 32-bit range saturate and NaN
// gives 0, so no caller can reach an undefined conversion.
inline std::int32_t Nearest(float value)
{
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483648.0f))
        return INT32_MAX;
    const float below = std::floor(value);
    // Exact: below and value share their exponent or value is already whole.
    const float fraction = value - below;
    std::int32_t result = std::int32_t(below);
    if (fraction > 0.5f || (fraction == 0.5f && (result & 1) != 0))
        ++result;
    return result;
}
