// Angle-table indices from computed values: truncated toward zero, then wrapped into one turn.
#pragma once

#include <cmath>

#include "game/graphics/math.h"

// trunc(value) wrapped into 0 to 17,999, so -1 gives 17,999 and 18,000 gives 0. Any float is
// safe: values beyond the range of an int wrap by the same rule, and NaN or infinity give 0.
inline int tableAngle(float value) {
    if (value > -2147483648.0f && value < 2147483648.0f) {
        const int a = static_cast<int>(value) % kAngleSteps;
        return a < 0 ? a + kAngleSteps : a;
    }
    if (!std::isfinite(value)) return 0;
    const double a = std::fmod(std::trunc(static_cast<double>(value)), kAngleSteps);
    return static_cast<int>(a < 0.0 ? a + kAngleSteps : a);
}
