// Telling a software OpenGL (Mesa's llvmpipe and kin) from a GPU by the names SDL and GL give.
#include "platform/ddraw/software_gl.h"

#include <array>

namespace platform::ddraw {

bool IsGlRenderer(std::string_view rendererName)
{
    return rendererName == "opengl" || rendererName == "opengles2";
}

bool IsSoftwareGl(std::string_view rendererName, std::string_view glRenderer)
{
    if (!IsGlRenderer(rendererName))
        return false;
    // Mesa's llvmpipe and softpipe, its older swrast, and other vendors' fallbacks.
    constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (std::string_view name : kSoftware)
        if (glRenderer.find(name) != std::string_view::npos)
            return true;
    return false;
}

} // namespace platform::ddraw
