// The renderer probe in the browser: there is no second process to ask, and the page's
// canvas is drawn by the browser's own compositor, so SDL's accelerated renderer is the path.
#include "platform/ddraw/software_gl.h"

namespace platform::ddraw {

RendererKind AcceleratedRendererKind()
{
    return RendererKind::Other;
}

} // namespace platform::ddraw

namespace platform::testing {

void RestartRendererProbe() {}

std::string RendererProbeAnswer()
{
    return {};
}

} // namespace platform::testing
