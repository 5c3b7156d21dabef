// The full-screen picture into a window surface: an 800 x 600 16-bit frame stretched to a
// 1024 x 768 32-bit desktop, ours in one pass beside SDL's scaled blit.
#include "platform/cpu_features.h"
#include "platform/ddraw/window_picture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Both directions stretch by the same factor, 1024 / 800 = 768 / 600 = 1.28, so four source pixels
// do not map to a whole number of desktop pixels. All the benchmarks here share these sizes.
constexpr int kPictureW = 800, kPictureH = 600, kDesktopW = 1024, kDesktopH = 768;

std::vector<std::uint16_t> RandomFrame()
{
    // The fixed seed gives our drawing and SDL's the same frame. Any 16-bit value is a valid 5-6-5
    // pixel, so the numbers need no masking.
    std::mt19937 rng(11);
    std::vector<std::uint16_t> pixels(std::size_t(kPictureW) * kPictureH);
    for (auto& p : pixels)
        p = std::uint16_t(rng());
    return pixels;
}

// Also serves as the body of the benchmarks held to one instruction set, so a change here changes
// what those measure.
void BM_FullScreenPicture_OrvoNew(benchmark::State& state)
{
    std::vector<std::uint16_t> frame = RandomFrame();
    std::vector<std::uint32_t> desktop(std::size_t(kDesktopW) * kDesktopH);
    // The view borrows the frame's memory, and its pitch counts bytes, not pixels: 800 * 2 = 1600.
    // Direct colour needs no palette, hence the null.
    const platform::PixelView picture{reinterpret_cast<std::uint8_t*>(frame.data()),
                                      kPictureW,
                                      kPictureH,
                                      kPictureW * 2,
                                      platform::PixelLayout::Rgb565(),
                                      nullptr};
    const platform::PixelView window{reinterpret_cast<std::uint8_t*>(desktop.data()),
                                     kDesktopW,
                                     kDesktopH,
                                     kDesktopW * 4,
                                     platform::PixelLayout::Xrgb8888(),
                                     nullptr};
    // Made once outside the loop, so its construction is not timed and anything it keeps between
    // draws is reused.
    platform::ddraw::WindowPicture drawer;
    for (auto _ : state) {
        drawer.Draw(picture, window, {0, 0, kDesktopW, kDesktopH});
        benchmark::DoNotOptimize(desktop.data());
    }
}

void BM_FullScreenPicture_SDL(benchmark::State& state)
{
    std::vector<std::uint16_t> frame = RandomFrame();
    // SDL uses the frame's memory in place, so the vector must outlive this surface, and freeing
    // the surface leaves the pixels alone.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kPictureW, kPictureH, 16, kPictureW * 2,
                                                             SDL_PIXELFORMAT_RGB565);
    // SDL's RGB888 takes 32 bits a pixel with the top byte unused, the same layout as Xrgb8888
    // above.
    SDL_Surface* desktop = SDL_CreateRGBSurfaceWithFormat(0, kDesktopW, kDesktopH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Rect whole{0, 0, kDesktopW, kDesktopH};
    for (auto _ : state) {
        SDL_BlitScaled(source, nullptr, desktop, &whole);
        benchmark::DoNotOptimize(desktop->pixels);
    }
    SDL_FreeSurface(desktop);
    SDL_FreeSurface(source);
}

} // namespace

BENCHMARK(BM_FullScreenPicture_OrvoNew)->Name("BM_FullScreenPicture/OrvoNew")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScreenPicture_SDL)->Name("BM_FullScreenPicture/SDL")->Unit(benchmark::kMicrosecond);

namespace {

// The same picture held to one instruction set: the row widening eight pixels or sixteen at a time.
void BM_FullScreenPictureForm(benchmark::State& state, platform::InstructionSet set)
{
    // The check comes before the ceiling is set, and the return keeps an unsupported form from
    // running at all.
    if (!platform::ProcessorHas(set)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    // This must be a named object: a temporary would be gone before the next line. It covers the
    // whole call below, including the making of the drawer.
    const platform::ScopedInstructionSet ceiling(set);
    BM_FullScreenPicture_OrvoNew(state);
}

} // namespace

// The last argument is handed to the function after the state. The shared name prefix lets one
// filter select all four results for comparison.
BENCHMARK_CAPTURE(BM_FullScreenPictureForm, Sse2, platform::InstructionSet::Sse2)
    ->Name("BM_FullScreenPicture/Sse2")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullScreenPictureForm, Avx2, platform::InstructionSet::Avx2)
    ->Name("BM_FullScreenPicture/Avx2")
    ->Unit(benchmark::kMicrosecond);
