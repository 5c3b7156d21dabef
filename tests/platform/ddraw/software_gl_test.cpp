// Telling a software OpenGL from a GPU: the name rule, and the probe that asks a copy of
// the program.
#include "platform/ddraw/software_gl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using platform::ddraw::IsSoftwareGl;
using platform::ddraw::RendererKind;

TEST(SoftwareGl, NamesOfSoftwareRasterisersBehindAGlRenderer)
{
    struct Case {
        const char* renderer;
        const char* gl;
        bool software;
    };
    const Case cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl", "softpipe", true},
        {"opengl", "Mesa DRI swrast", true},
        {"opengl", "GDI Generic Software Rasterizer", true},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"opengles2", "Mali-G52", false},
        {"opengl", "", false},
        // Not a GL renderer: its GL string means nothing.
        {"software", "llvmpipe", false},
        {"vulkan", "llvmpipe", false},
        {"direct3d11", "llvmpipe", false},
        {"", "llvmpipe", false},
        // The rule is exact about the renderer names SDL gives.
        {"OpenGL", "llvmpipe", false},
        {"opengles", "llvmpipe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSoftwareGl(c.renderer, c.gl), c.software) << c.renderer << " / " << c.gl;
}

TEST(SoftwareGl, TheProbeAnswersFromACopyOfTheProgram)
{
    // Under the dummy driver the copy finds SDL's software renderer, no GL at all.
    platform::testing::RestartRendererProbe();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    RendererKind kind = platform::ddraw::AcceleratedRendererKind();
    while (kind == RendererKind::Pending && std::chrono::steady_clock::now() < deadline) {
        SDL_Delay(5);
        kind = platform::ddraw::AcceleratedRendererKind();
    }
    EXPECT_EQ(kind, RendererKind::Other);
    EXPECT_EQ(platform::testing::RendererProbeAnswer(), "software\n\n");
    // Answered once: asking again starts nothing new.
    EXPECT_EQ(platform::ddraw::AcceleratedRendererKind(), RendererKind::Other);
}

} // namespace
