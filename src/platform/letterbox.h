// Where a logical screen lands inside a real window: scaled to fit, centred, aspect kept.
#pragma once

#include "platform/types.h"

namespace platform {

// The rectangle (in window pixels) that a logicalWidth x logicalHeight picture occupies
// when scaled uniformly to fit a windowWidth x windowHeight area and centred.
constexpr RECT LetterboxRect(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
        return {0, 0, windowWidth, windowHeight};
    // Compare windowW/logicalW with windowH/logicalH without floating point.
    long long w = windowWidth;
    long long h = (long long)logicalHeight * windowWidth / logicalWidth;
    if (h > windowHeight) {
        h = windowHeight;
        w = (long long)logicalWidth * windowHeight / logicalHeight;
    }
    LONG left = LONG((windowWidth - w) / 2);
    LONG top = LONG((windowHeight - h) / 2);
    return {left, top, LONG(left + w), LONG(top + h)};
}

} // namespace platform
