// The vertical blank without a display that signals it: the display's refresh period and
// a sleep until its next beat on the monotonic clock.
#pragma once

#include "platform/types.h"

#include <cstdint>

namespace platform::ddraw {

// The period of a display refreshing `hertz` times a second, in nanoseconds; a display that
// reports no rate (0) is taken to refresh 60 times a second.
std::int64_t RefreshPeriodOf(int hertz);

// The refresh rate of the display `window` is on (of the first display without a window),
// in hertz; 0 when the display does not say.
int RefreshRate(HWND window);
// RefreshPeriodOf(RefreshRate(window)).
std::int64_t RefreshPeriod(HWND window);

// Sleeps until the next multiple of `periodNs` on the monotonic clock, strictly after now:
// every window's clock beats together, as a display's blanks do.
void SleepUntilNextBlank(std::int64_t periodNs);

} // namespace platform::ddraw

namespace platform::ddraw_testing {

// Makes every display refresh `hertz` times a second; 0 returns to what SDL reports.
void SetRefreshRate(int hertz);

} // namespace platform::ddraw_testing
