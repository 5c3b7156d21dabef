// Test hooks that act on one DirectDraw object: loss, restore blocking, presented pictures.
#include "platform/ddraw/ddraw_testing.h"

#include "platform/ddraw/direct_draw.h"
#include "platform/ddraw/surface.h"

namespace platform::ddraw_testing {

void LoseSurfaces(IDirectDraw7* directDraw)
{
    // A pointer that From does not recognise makes this a no-op.
    if (auto* dd = ddraw::DirectDraw::From(directDraw))
        dd->State().LoseVideoSurfaces();
}

void SetRestoreBlocked(IDirectDraw7* directDraw, bool blocked)
{
    // The flag stays as set until another call changes it, so a test that blocks restoring must
    // also unblock it.
    if (auto* dd = ddraw::DirectDraw::From(directDraw))
        dd->State().restoreBlocked = blocked;
}

int LiveSurfaceCount(IDirectDraw7* directDraw)
{
    auto* dd = ddraw::DirectDraw::From(directDraw);
    // Zero means either no surfaces listed or an unrecognised object.
    return dd ? int(dd->State().surfaces.size()) : 0;
}

int PresentCount(IDirectDraw7* directDraw)
{
    auto* dd = ddraw::DirectDraw::From(directDraw);
    // A running total, so compare readings from before and after.
    return dd ? dd->State().presents : 0;
}

} // namespace platform::ddraw_testing
