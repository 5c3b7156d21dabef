// Where a logical screen lands inside a real window: scaled to fit, centred, aspect kept; and
// which logical pixel a window pixel shows, for the pointer.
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

namespace letterbox_detail {

// Division rounding toward minus infinity (b > 0): points left of or above the box must
// read below 0, not 0.
constexpr long long FloorDiv(long long a, long long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The logical coordinate that window coordinate `d` shows along one axis of the box
// [start, start + boxLength): the picture's own nearest-pixel rule (pixel centres), so the
// pointer reads the pixel drawn under it, carried on linearly outside the box.
constexpr LONG LogicalAt(LONG d, LONG start, LONG boxLength, int logicalLength)
{
    return LONG(FloorDiv((2LL * (d - start) + 1) * logicalLength, 2LL * boxLength));
}

// The window coordinate at the middle of logical coordinate `l`'s run of window pixels.
constexpr LONG WindowAt(LONG l, LONG start, LONG boxLength, int logicalLength)
{
    return LONG(start + FloorDiv((2LL * l + 1) * boxLength, 2LL * logicalLength));
}

} // namespace letterbox_detail

// The logical pixel shown at window pixel `p` of a window showing the logical picture as
// LetterboxRect places it. Not clamped: in the bars and outside the window it reads below 0
// or past the last pixel, as far out as the pointer is.
constexpr POINT LogicalPointAt(POINT p, int windowWidth, int windowHeight, int logicalWidth, int logicalHeight)
{
    const RECT box = LetterboxRect(windowWidth, windowHeight, logicalWidth, logicalHeight);
    if (box.Width() <= 0 || box.Height() <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
        return p;
    return {letterbox_detail::LogicalAt(p.x, box.left, box.Width(), logicalWidth),
            letterbox_detail::LogicalAt(p.y, box.top, box.Height(), logicalHeight)};
}

// The window pixel to put the pointer on to point at logical pixel `logical`: the middle of
// the window pixels that show it (LogicalPointAt answers `logical` there whenever the
// picture is shown at least at its own size).
constexpr POINT WindowPointShowing(POINT logical, int windowWidth, int windowHeight, int logicalWidth,
                                   int logicalHeight)
{
    const RECT box = LetterboxRect(windowWidth, windowHeight, logicalWidth, logicalHeight);
    if (box.Width() <= 0 || box.Height() <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
        return logical;
    return {letterbox_detail::WindowAt(logical.x, box.left, box.Width(), logicalWidth),
            letterbox_detail::WindowAt(logical.y, box.top, box.Height(), logicalHeight)};
}

} // namespace platform
