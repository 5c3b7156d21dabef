// Test hooks: layout overrides and injected call failures, shared by all DirectDraw objects.
#include "platform/ddraw/test_hooks.h"

#include "platform/ddraw/ddraw_testing.h"
#include "platform/ddraw/vertical_blank.h"

#include <map>
#include <string>

namespace platform::ddraw {
namespace {

// Holds the layouts and failing calls a test asks for in one process-wide object, which the
// DirectDraw objects consult. FailCall arms an entry under an operation's name, and
// InjectedFailure counts it down at each call of that name and erases it once spent.
// ResetTestHooks clears everything, the fake refresh rate included.
struct ArmedFailure {
    int callsToSkip = 0;
    int times = 0;
    HRESULT result = DD_OK;
};

// Set while any failure is armed, so the calls of a normal frame skip the lookup.
bool anyFailureArmed = false;

struct Hooks {
    std::map<int, PixelLayout> modeLayouts;
    std::optional<PixelLayout> desktopLayout;
    std::map<std::string, ArmedFailure, std::less<>> failures;
};

Hooks& TheHooks()
{
    static Hooks hooks;
    return hooks;
}

} // namespace

HRESULT InjectedFailure(const char* operation)
{
    if (!anyFailureArmed)
        return DD_OK;
    auto& failures = TheHooks().failures;
    auto it = failures.find(std::string_view(operation));
    if (it == failures.end())
        return DD_OK;
    ArmedFailure& armed = it->second;
    if (armed.callsToSkip > 0) {
        --armed.callsToSkip;
        return DD_OK;
    }
    // Copied first, because the erase below destroys the entry.
    const HRESULT result = armed.result;
    if (--armed.times <= 0)
        failures.erase(it);
    // Erasing the last entry turns the quick exit above back on.
    anyFailureArmed = !failures.empty();
    return result;
}

std::optional<PixelLayout> ModeLayoutOverride(int bitsPerPixel)
{
    auto& layouts = TheHooks().modeLayouts;
    auto it = layouts.find(bitsPerPixel);
    if (it == layouts.end())
        return std::nullopt;
    return it->second;
}

std::optional<PixelLayout> DesktopLayoutOverride()
{
    return TheHooks().desktopLayout;
}

} // namespace platform::ddraw

namespace platform::ddraw_testing {

void SetModeLayout(int bitsPerPixel, const PixelLayout& layout)
{
    ddraw::TheHooks().modeLayouts[bitsPerPixel] = layout;
}

void SetDesktopLayout(const PixelLayout& layout)
{
    ddraw::TheHooks().desktopLayout = layout;
}

void FailCall(std::string_view operation, int nth, HRESULT result, int times)
{
    if (nth < 1 || times < 1)
        return;
    // With nth 3 and times 2, two calls pass, the third and fourth fail, and the fifth passes
    // again. Arming the same operation anew replaces its earlier entry.
    ddraw::TheHooks().failures[std::string(operation)] = {nth - 1, times, result};
    ddraw::anyFailureArmed = true;
}

void ResetTestHooks()
{
    ddraw::TheHooks() = {};
    ddraw::anyFailureArmed = false;
    SetRefreshRate(0);
}

} // namespace platform::ddraw_testing
