// The step (or throw velocity) toward a displacement within per-axis limits, as the walking character takes it.
#pragma once

#include "actors/Rounding.h"

#include <cstdint>

struct TStep {
    float X = 0.0f;
    float Y = 0.0f;
};

// (dx, dy) are magnitudes, at least one of them beyond its limit, so the division below
// always has a non-zero divisor. The axis that dominates at the limits' ratio takes its
// limit; the other takes its share, rounded to whole pixels. All in single precision.
inline TStep StepToward(std::int64_t dx, std::int64_t dy, float limitX, float limitY)
{
    const float fx = float(dx);
    const float fy = float(dy);
    if (fy * limitX >= fx * limitY)
        return {float(Nearest(fx * limitY / fy)), limitY};
    return {limitX, float(Nearest(fy * limitX / fx))};
}
