// The display's refresh period and the sleep until its next beat.
#include "platform/ddraw/vertical_blank.h"

#include "platform/win/native_window.h"

#include <SDL.h>

#include <time.h>

namespace platform::ddraw {
namespace {

// Works out how long one display refresh lasts and puts the calling thread to sleep until the next
// whole multiple of that period. Time comes from CLOCK_MONOTONIC unless a test has put its own
// functions into the single BlankClock that SetBlankClock and SleepUntilNextBlank share.
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t RealNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * kNanosecondsPerSecond + ts.tv_nsec;
}

void RealSleepUntil(std::int64_t untilNs)
{
    // Splitting off whole seconds keeps the nanosecond part below one billion, the range
    // clock_nanosleep accepts.
    timespec ts{time_t(untilNs / kNanosecondsPerSecond), long(untilNs % kNanosecondsPerSecond)};
    // An absolute deadline: a signal that wakes us early just sleeps again to the same beat.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

struct BlankClock {
    std::function<std::int64_t()> now;
    std::function<void(std::int64_t)> sleepUntil;
};

BlankClock& Clock()
{
    static BlankClock clock;
    return clock;
}

} // namespace

std::int64_t RefreshPeriodOf(int hertz)
{
    return kNanosecondsPerSecond / (hertz > 0 ? hertz : 60);
}

std::int64_t RefreshPeriod(HWND window)
{
    SDL_DisplayMode mode{};
    SDL_Window* sdl = SdlWindowOf(window);
    const int got = sdl ? SDL_GetWindowDisplayMode(sdl, &mode) : SDL_GetCurrentDisplayMode(0, &mode);
    // A failed query passes 0 on, which ends as the 60 Hz period of 16'666'666 ns.
    return RefreshPeriodOf(got == 0 ? mode.refresh_rate : 0);
}

void SleepUntilNextBlank(std::int64_t periodNs)
{
    // Also keeps a zero period out of the division below.
    if (periodNs <= 0)
        return;
    const BlankClock& clock = Clock();
    const std::int64_t now = clock.now ? clock.now() : RealNow();
    // With a period of 16'666'666, a now of 40'000'000 gives (2 + 1) periods, 49'999'998; a now of
    // exactly 33'333'332 gives the same, never itself.
    const std::int64_t next = (now / periodNs + 1) * periodNs;
    if (clock.sleepUntil)
        clock.sleepUntil(next);
    else
        RealSleepUntil(next);
}

} // namespace platform::ddraw

namespace platform::ddraw_testing {

void SetBlankClock(std::function<std::int64_t()> now, std::function<void(std::int64_t)> sleepUntil)
{
    ddraw::Clock() = {std::move(now), std::move(sleepUntil)};
}

} // namespace platform::ddraw_testing
