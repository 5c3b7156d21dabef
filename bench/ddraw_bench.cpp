// Our DirectDraw blits and presents beside SDL's own surface routines on the same data:
// keyed tile blits of a scene, the background stretch, and showing a frame.
#include "platform/cpu_features.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/ddraw_internal.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/win/sdl_session.h"
#include "platform/win/window_object.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times three kinds of work twice, once through the DirectDraw layer and once through SDL:
// colour-keyed tile blits, a 640 x 480 to 800 x 600 stretch, and presenting a frame to a window.
// Each pair gets identical pixels from a fixed seed, held in 5-6-5 on both sides. The keyed and
// stretch scenes live in function-local statics, built on first use and shared by the benchmarks
// that draw them. The present benchmarks build a window of their own on every call.
constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kSheetW = 640, kSheetH = 480;

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

bool StartVideo()
{
    // The last argument 0 keeps a driver already set in the environment, so the benchmarks can be
    // pointed at a real one. It has to come before EnsureVideo, as SDL reads the variable when
    // video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return platform::EnsureVideo();
}

ComPtr<IDirectDraw7> MakeDirectDraw()
{
    void* object = nullptr;
    DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr);
    return ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(object));
}

// Same bit layout as SDL_PIXELFORMAT_RGB565, which lets one vector of words fill both our surface
// and SDL's.
ComPtr<IDirectDrawSurface7> MakeSurface565(IDirectDraw7* dd, int w, int h)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = 0xF800;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    IDirectDrawSurface7* s = nullptr;
    dd->CreateSurface(&desc, &s, nullptr);
    return ComPtr<IDirectDrawSurface7>::Adopt(s);
}

// A sheet of w x h tiles: transparent (0) outside an isometric diamond-cornered shape,
// opaque random colours inside, like the tile sheets the scene draws from.
std::vector<std::uint16_t> MakeSheetPixels(int tileW, int tileH, std::mt19937& rng)
{
    // Zero is the colour key set in KeyedScene, so whatever the loops below leave alone is
    // transparent.
    std::vector<std::uint16_t> pixels(std::size_t(kSheetW) * kSheetH, 0);
    const int corner = 14; // height of the diamond's corner triangles
    for (int y = 0; y < kSheetH; ++y) {
        const int ty = y % tileH;
        // Rows below the last whole tile stay transparent: 130-high tiles fit three times, leaving
        // rows 390 to 479 empty.
        if (y / tileH >= kSheetH / tileH)
            continue;
        // Distance from the nearer horizontal edge decides how much of the row shows.
        const int edge = std::min(ty, tileH - 1 - ty);
        // For a 64-wide tile the first row has inset 32 and shows nothing, row 7 has inset 16 and
        // shows 32 pixels, and from row 14 the full width shows. A 28-high tile never gets that
        // far: its middle rows have edge 13 and inset 2.
        const int inset = edge >= corner ? 0 : (tileW / 2) * (corner - edge) / corner;
        for (int x = 0; x < kSheetW; ++x) {
            const int tx = x % tileW;
            // The colour formula on the next line yields 1 to 0xFFFE, never 0, so no pixel inside
            // the shape is taken for the key.
            if (tx >= inset && tx < tileW - inset)
                pixels[std::size_t(y) * kSheetW + std::size_t(x)] = std::uint16_t(1 + rng() % 0xFFFE);
        }
    }
    return pixels;
}

// Any value may occur, 0 included, because the stretch uses no colour key.
std::vector<std::uint16_t> MakeBackgroundPixels(std::mt19937& rng)
{
    std::vector<std::uint16_t> pixels(std::size_t(kSheetW) * kSheetH);
    for (auto& p : pixels)
        p = std::uint16_t(rng());
    return pixels;
}

// Expects w x h tightly packed pixels and a 16-bit surface at least that large. The rows are
// written directly, without Lock and Unlock, so the surface is told of the change afterwards.
void CopyInto(IDirectDrawSurface7* s, const std::vector<std::uint16_t>& pixels, int w, int h)
{
    const platform::PixelView v = platform::SurfacePixels(s);
    for (int y = 0; y < h; ++y)
        std::memcpy(v.Row(y), pixels.data() + std::size_t(y) * std::size_t(w), std::size_t(w) * 2);
    platform::SurfaceContentsChanged(s);
}

// With null pixels the surface stays as SDL creates it, zero-filled. Rows are placed by the
// surface's pitch, which may be wider than the image.
SdlSurface MakeSdl565(const std::vector<std::uint16_t>* pixels, int w, int h)
{
    SdlSurface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565));
    if (pixels)
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                        pixels->data() + std::size_t(y) * std::size_t(w), std::size_t(w) * 2);
    return s;
}

// Destination corner and sheet rectangle, both already adjusted by the clipping in SceneBlits.
struct TileBlit {
    int x, y;
    RECT source;
};

// The scene's grid: 71 rows of 27 cells, each tile clipped to the screen before the call
// the way the world's view clipping does it.
std::vector<TileBlit> SceneBlits(int tileW, int tileH)
{
    std::vector<TileBlit> blits;
    // 64 x 28 tiles give 10 x 17 = 170 different ones, 64 x 130 tiles 10 x 3 = 30. The cell number
    // wraps round this count.
    const int perRow = kSheetW / tileW, rows = kSheetH / tileH;
    for (int i = 0; i <= 70; ++i)
        for (int j = 0; j <= 26; ++j) {
            // Odd rows shift right by half a tile and each row drops 12 pixels, which interlocks
            // the diamonds: row 0 starts at (-32, -24), row 1 at (0, -12).
            int x = -32 + 32 * (i % 2) + 64 * j;
            int y = -24 + 12 * i;
            const int tile = (i * 27 + j) % (perRow * rows);
            RECT r{LONG(tile % perRow * tileW), LONG(tile / perRow * tileH), 0, 0};
            r.right = r.left + tileW;
            r.bottom = r.top + tileH;
            // Cutting the left or top moves the source edge by the same amount, so the visible
            // part keeps its place: x = -32 becomes x = 0 with the tile's right 32 columns. This
            // comes before the right and bottom cuts, which use the reduced size.
            if (x < 0) {
                r.left += -x;
                x = 0;
            }
            if (y < 0) {
                r.top += -y;
                y = 0;
            }
            // At x = 768 the width becomes 32. A tile ending exactly at 800 enters the branch too
            // but keeps its width. Cells wholly past the edge stay in the list with an empty or
            // inverted rectangle: x = 1664 gives a right edge 864 left of the left one.
            if (x + r.Width() > kScreenW - 1)
                r.right = r.left + kScreenW - x;
            if (y + r.Height() > kScreenH - 1)
                r.bottom = r.top + kScreenH - y;
            blits.push_back({x, y, r});
        }
    return blits;
}

struct KeyedScene {
    ComPtr<IDirectDraw7> dd;
    ComPtr<IDirectDrawSurface7> sheet, screen;
    SdlSurface sdlSheet, sdlScreen;
    std::vector<TileBlit> blits;

    KeyedScene(int tileW, int tileH)
    {
        StartVideo();
        std::mt19937 rng(42);
        const auto pixels = MakeSheetPixels(tileW, tileH, rng);
        dd = MakeDirectDraw();
        sheet = MakeSurface565(dd.Get(), kSheetW, kSheetH);
        screen = MakeSurface565(dd.Get(), kScreenW, kScreenH);
        CopyInto(sheet.Get(), pixels, kSheetW, kSheetH);
        // Low and high bounds are both 0, so exactly the value 0 is skipped, matching the key
        // given to SDL below.
        DDCOLORKEY key{0, 0};
        sheet->SetColorKey(DDCKEY_SRCBLT, &key);
        sdlSheet = MakeSdl565(&pixels, kSheetW, kSheetH);
        sdlScreen = MakeSdl565(nullptr, kScreenW, kScreenH);
        SDL_SetColorKey(sdlSheet.get(), SDL_TRUE, 0);
        // Run-length encoding would make SDL blit from a preprocessed copy; with it off, both
        // sides test the key on raw pixels.
        SDL_SetSurfaceRLE(sdlSheet.get(), 0);
        blits = SceneBlits(tileW, tileH);
    }
};

void RunOurs(benchmark::State& state, KeyedScene& scene)
{
    for (auto _ : state) {
        // The reference is not const because BltFast takes the source rectangle through a pointer
        // to non-const.
        for (TileBlit& b : scene.blits)
            scene.screen->BltFast(DWORD(b.x), DWORD(b.y), scene.sheet.Get(), &b.source, DDBLTFAST_SRCCOLORKEY);
        benchmark::ClobberMemory();
    }
    // Items are grid cells, 71 x 27 = 1917 per iteration, including those with nothing on the
    // screen.
    state.SetItemsProcessed(state.iterations() * std::int64_t(scene.blits.size()));
}

void RunSdl(benchmark::State& state, KeyedScene& scene)
{
    for (auto _ : state) {
        for (const TileBlit& b : scene.blits) {
            SDL_Rect from{b.source.left, b.source.top, b.source.Width(), b.source.Height()};
            // Made anew for each blit: SDL ignores its width and height on input and writes the
            // clipped rectangle back into it.
            SDL_Rect to{b.x, b.y, 0, 0};
            SDL_BlitSurface(scene.sdlSheet.get(), &from, scene.sdlScreen.get(), &to);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(scene.blits.size()));
}

// The scene is built while the argument to RunOurs or RunSdl is evaluated, before the timed loop,
// and is reused when the library calls a benchmark again to settle the iteration count.
KeyedScene& Tiles()
{
    static KeyedScene scene(64, 28);
    return scene;
}
// Rows 14 to 115 of these tall tiles are fully opaque, so long solid runs dominate here, unlike
// the 28-high tiles where every row has transparent ends.
KeyedScene& Walls()
{
    static KeyedScene scene(64, 130);
    return scene;
}

void BM_KeyedTiles64x28_OrvoNew(benchmark::State& state)
{
    RunOurs(state, Tiles());
}
void BM_KeyedTiles64x28_SDL(benchmark::State& state)
{
    RunSdl(state, Tiles());
}
void BM_KeyedWalls64x130_OrvoNew(benchmark::State& state)
{
    RunOurs(state, Walls());
}
void BM_KeyedWalls64x130_SDL(benchmark::State& state)
{
    RunSdl(state, Walls());
}
BENCHMARK(BM_KeyedTiles64x28_OrvoNew)->Name("BM_KeyedTiles64x28/OrvoNew")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedTiles64x28_SDL)->Name("BM_KeyedTiles64x28/SDL")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedWalls64x130_OrvoNew)->Name("BM_KeyedWalls64x130/OrvoNew")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedWalls64x130_SDL)->Name("BM_KeyedWalls64x130/SDL")->Unit(benchmark::kMicrosecond);

struct StretchScene {
    ComPtr<IDirectDraw7> dd;
    ComPtr<IDirectDrawSurface7> background, screen;
    SdlSurface sdlBackground, sdlScreen;

    StretchScene()
    {
        StartVideo();
        std::mt19937 rng(5);
        const auto pixels = MakeBackgroundPixels(rng);
        dd = MakeDirectDraw();
        background = MakeSurface565(dd.Get(), kSheetW, kSheetH);
        screen = MakeSurface565(dd.Get(), kScreenW, kScreenH);
        CopyInto(background.Get(), pixels, kSheetW, kSheetH);
        sdlBackground = MakeSdl565(&pixels, kSheetW, kSheetH);
        sdlScreen = MakeSdl565(nullptr, kScreenW, kScreenH);
    }
};

StretchScene& Stretch()
{
    static StretchScene scene;
    return scene;
}

void BM_Stretch_OrvoNew(benchmark::State& state)
{
    StretchScene& s = Stretch();
    for (auto _ : state) {
        // Null rectangles mean the whole background over the whole screen, a factor of 1.25 each
        // way.
        s.screen->Blt(nullptr, s.background.Get(), nullptr, DDBLT_WAIT, nullptr);
        benchmark::ClobberMemory();
    }
}
void BM_Stretch_SDL(benchmark::State& state)
{
    StretchScene& s = Stretch();
    for (auto _ : state) {
        SDL_BlitScaled(s.sdlBackground.get(), nullptr, s.sdlScreen.get(), nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Stretch_OrvoNew)->Name("BM_Stretch640x480to800x600/OrvoNew")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stretch_SDL)->Name("BM_Stretch640x480to800x600/SDL")->Unit(benchmark::kMicrosecond);

// The same stretch held to one instruction set: the plain row loop against the SSSE3 shuffles.
void BM_StretchForm(benchmark::State& state, platform::InstructionSet set)
{
    if (!platform::ProcessorHas(set)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    // A named local, so the limit covers the whole nested benchmark and ends when this function
    // returns.
    const platform::ScopedInstructionSet ceiling(set);
    BM_Stretch_OrvoNew(state);
}
// Name replaces the default BM_StretchForm prefix, so one filter picks these up together with the
// unrestricted stretch and SDL's.
BENCHMARK_CAPTURE(BM_StretchForm, Sse2, platform::InstructionSet::Sse2)
    ->Name("BM_Stretch640x480to800x600/Sse2")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StretchForm, Ssse3, platform::InstructionSet::Ssse3)
    ->Name("BM_Stretch640x480to800x600/Ssse3")
    ->Unit(benchmark::kMicrosecond);

// A hidden 800 x 600 window under the dummy driver, known to our window layer.
struct BenchWindow {
    WindowObject object;
    BenchWindow()
    {
        StartVideo();
        object.sdl = SDL_CreateWindow("bench", 0, 0, kScreenW, kScreenH, SDL_WINDOW_HIDDEN);
        platform::RegisterWindow(&object);
    }
    ~BenchWindow()
    {
        // Unregistered while the SDL window still exists, so the window layer never holds an
        // object whose window is gone.
        platform::UnregisterWindow(&object);
        SDL_DestroyWindow(object.sdl);
    }
};

// Window mode, as the display presents every frame: the back buffer blitted onto the
// window's client area of the primary.
void BM_Present_OrvoNew(benchmark::State& state)
{
    // Declared first and so destroyed last, after the surfaces and the clipper that refer to it.
    BenchWindow window;
    // A 16-bit desktop, so both sides show the same 5-6-5 frame in the same window.
    platform::ddraw_testing::SetDesktopLayout(platform::PixelLayout::Rgb565());
    auto dd = MakeDirectDraw();
    dd->SetCooperativeLevel(&window.object, DDSCL_NORMAL);
    DDSURFACEDESC2 desc;
    // Only the caps are given: a primary surface takes its size and format from the desktop.
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ComPtr<IDirectDrawSurface7> primary;
    dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr);
    ComPtr<IDirectDrawClipper> clipper;
    dd->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr);
    clipper->SetHWnd(0, &window.object);
    primary->SetClipper(clipper.Get());
    auto back = MakeSurface565(dd.Get(), kScreenW, kScreenH);
    std::mt19937 rng(8);
    std::vector<std::uint16_t> pixels(std::size_t(kScreenW) * kScreenH);
    for (auto& p : pixels)
        p = std::uint16_t(rng());
    CopyInto(back.Get(), pixels, kScreenW, kScreenH);
    // The destination on a primary is in desktop coordinates. The window is created at 0, 0 and
    // matches the back buffer's size, so the frame is copied without scaling.
    RECT client{0, 0, kScreenW, kScreenH};
    for (auto _ : state)
        primary->Blt(&client, back.Get(), nullptr, DDBLT_WAIT, nullptr);
    // The desktop layout set above is global; resetting it keeps it from reaching benchmarks that
    // run later.
    platform::ddraw_testing::ResetTestHooks();
}

void BM_Present_SDL(benchmark::State& state)
{
    BenchWindow window;
    // -1 takes the first render driver that fits, and flags of 0 do not ask for vertical sync,
    // which would otherwise pace the loop.
    SDL_Renderer* renderer = SDL_CreateRenderer(window.object.sdl, -1, 0);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kScreenW, kScreenH);
    // Same seed and size as in the other present benchmark, hence the same frame.
    std::mt19937 rng(8);
    std::vector<std::uint16_t> pixels(std::size_t(kScreenW) * kScreenH);
    for (auto& p : pixels)
        p = std::uint16_t(rng());
    SdlSurface frame = MakeSdl565(&pixels, kScreenW, kScreenH);
    for (auto _ : state) {
        // The upload is inside the loop because a game's frame is new each time and has to reach
        // the texture before it can be shown.
        SDL_UpdateTexture(texture, nullptr, frame->pixels, frame->pitch);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    // The texture goes before its renderer, since destroying a renderer also frees its textures.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}
BENCHMARK(BM_Present_OrvoNew)->Name("BM_Present800x600/OrvoNew")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present_SDL)->Name("BM_Present800x600/SDL")->Unit(benchmark::kMicrosecond);

} // namespace
