// The display's refresh period and the sleep until its next beat.
#include "platform/ddraw/vertical_blank.h"

#include "platform/win/native_window.h"
#include "platform/win/system.h"

#include <SDL.h>

namespace platform::ddraw {
namespace {

// Sleeps to the next multiple of the refresh period, which comes from the rate a test has set if
// that is positive, and otherwise from what SDL reports.
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

int& FakeRate()
{
    static int hertz = 0;
    return hertz;
}

} // namespace

std::int64_t RefreshPeriodOf(int hertz)
{
    // The division truncates: 60 Hz gives 16,666,666 ns.
    return kNanosecondsPerSecond / (hertz > 0 ? hertz : 60);
}

int RefreshRate(HWND window)
{
    if (FakeRate() > 0)
        return FakeRate();
    SDL_DisplayMode mode{};
    SDL_Window* sdl = SdlWindowOf(window);
    const int got = sdl ? SDL_GetWindowDisplayMode(sdl, &mode) : SDL_GetCurrentDisplayMode(0, &mode);
    return got == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

std::int64_t RefreshPeriod(HWND window)
{
    return RefreshPeriodOf(RefreshRate(window));
}

void SleepUntilNextBlank(std::int64_t periodNs)
{
    if (periodNs <= 0)
        return;
    const std::int64_t now = MonotonicNanoseconds();
    // Dividing rounds down, so with a period of 10 both 20 and 25 wake at 30.
    SleepUntil((now / periodNs + 1) * periodNs);
}

} // namespace platform::ddraw

namespace platform::ddraw_testing {

void SetRefreshRate(int hertz)
{
    ddraw::FakeRate() = hertz;
}

} // namespace platform::ddraw_testing
