// Telling a software OpenGL (Mesa's llvmpipe and kin) from a GPU behind SDL's renderer.
//
// Asking costs what it would save: loading a GL driver maps some 55 MB of rasteriser into
// the process for good. So a short-lived copy of the program makes SDL's renderer on a
// hidden window and answers with its name and GL_RENDERER, while this process shows its
// frames without GL.
#pragma once

#include <string>
#include <string_view>

namespace platform::ddraw {

// True for SDL's renderers that draw through OpenGL.
bool IsGlRenderer(std::string_view rendererName);

// True for an SDL renderer of an OpenGL kind whose GL_RENDERER string names a software
// rasteriser.
bool IsSoftwareGl(std::string_view rendererName, std::string_view glRenderer);

// What the probe found out about SDL's accelerated renderer on this display.
enum class RendererKind {
    Pending,    // the probe is still running
    SoftwareGl, // drawn by a software OpenGL: the window surface is the better path
    Other,      // a GPU, no accelerated renderer at all, or the probe could not say
};

// Starts the probe on first call (never under a headless driver, which has no GL) and
// answers without waiting. Call from the thread that presents.
RendererKind AcceleratedRendererKind();

} // namespace platform::ddraw

namespace platform::testing {

// Forgets the probe's answer, so that the next question starts a new probe even under a
// headless driver (whose probe finds no accelerated renderer).
void RestartRendererProbe();
// What the probe wrote: "<renderer name>\n<GL_RENDERER>\n" once it has ended.
std::string RendererProbeAnswer();

} // namespace platform::testing
