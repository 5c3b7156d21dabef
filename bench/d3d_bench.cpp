// Effect quads through our software Direct3D device beside SDL's software renderer: 100
// additive 64 x 64 glow quads into an 800 x 600 5-6-5 surface (ours filter bilinearly,
// SDL's samples the nearest texel).
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/ddraw_internal.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Draws the same list of glow quads through two scenes, each with its own 5-6-5 target, and times
// one DrawFrame per iteration. OurScene and SdlScene build their surfaces, texture and blend setup
// in their constructors, outside the timing, and take texels from GlowTexels and corners from
// QuadPositions. A constructor that fails part way leaves its last object null, which the
// benchmark tests before drawing. Neither scene clears its target, so successive frames add onto
// each other.
constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kQuadSize = 64;
constexpr int kQuads = 100;
constexpr int kIntensity = 150;

// A radial glow in A4R4G4B4: bright and opaque in the middle, fading to transparent black.
std::vector<std::uint16_t> GlowTexels()
{
    std::vector<std::uint16_t> texels(std::size_t(kQuadSize) * kQuadSize);
    for (int y = 0; y < kQuadSize; ++y)
        for (int x = 0; x < kQuadSize; ++x) {
            // Texel centres mapped to -1..1. Texel (31, 31) lies about 0.022 from the middle, so
            // glow is about 0.978 and the packed value 0xF9DF; corner texels lie farther out than
            // 1 and are clamped to 0.
            const double dx = (x + 0.5) / kQuadSize * 2 - 1, dy = (y + 0.5) / kQuadSize * 2 - 1;
            const double glow = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            const int a = int(glow * 15 + 0.5), r = int(glow * 9 + 0.5), g = int(glow * 13 + 0.5), b = a;
            texels[std::size_t(y * kQuadSize + x)] = std::uint16_t(a << 12 | r << 8 | g << 4 | b);
        }
    return texels;
}

// Top-left corners of the quads, a few of them hanging over the screen's edges.
std::vector<std::pair<int, int>> QuadPositions()
{
    // The fixed seed gives both benchmarks the same list. The bounds are inclusive, and at either
    // extreme, -32 or 768 across, 32 of a quad's 64 columns are still on the screen; rows work the
    // same way.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> x(-32, kScreenW - 32), y(-32, kScreenH - 32);
    std::vector<std::pair<int, int>> positions;
    for (int i = 0; i < kQuads; ++i)
        positions.emplace_back(x(rng), y(rng));
    return positions;
}

// Gives the untyped pointer of a COM creation call a typed owner. The cast is only right when the
// object was requested with the IID of T.
template <typename T> ComPtr<T> Adopt(void* p)
{
    return ComPtr<T>::Adopt(static_cast<T*>(p));
}

// The constructor goes from DirectDraw to the surfaces, the texels and last the device, because
// the device is created on backBuffer. Members are destroyed in reverse, so the device goes before
// the surfaces it uses.
struct OurScene {
    ComPtr<IDirectDraw7> dd;
    ComPtr<IDirectDrawSurface7> backBuffer;
    ComPtr<IDirectDrawSurface7> texture;
    ComPtr<IDirect3DDevice7> device;

    OurScene()
    {
        void* object = nullptr;
        DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr);
        dd = Adopt<IDirectDraw7>(object);

        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = kScreenW;
        desc.dwHeight = kScreenH;
        // DDSCAPS_3DDEVICE marks the surface as a render target, which CreateDevice needs below.
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_3DDEVICE;
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        IDirectDrawSurface7* surface = nullptr;
        dd->CreateSurface(&desc, &surface, nullptr);
        backBuffer = ComPtr<IDirectDrawSurface7>::Adopt(surface);

        DDSURFACEDESC2 tex;
        tex.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
        tex.dwWidth = kQuadSize;
        tex.dwHeight = kQuadSize;
        tex.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
        tex.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
        tex.ddpfPixelFormat.dwRGBBitCount = 16;
        // These masks match the packing in GlowTexels (alpha in the top four bits, then red,
        // green, blue), so the words can be copied in unconverted.
        tex.ddpfPixelFormat.dwRBitMask = 0x0F00;
        tex.ddpfPixelFormat.dwGBitMask = 0x00F0;
        tex.ddpfPixelFormat.dwBBitMask = 0x000F;
        tex.ddpfPixelFormat.dwRGBAlphaBitMask = 0xF000;
        surface = nullptr;
        dd->CreateSurface(&tex, &surface, nullptr);
        texture = ComPtr<IDirectDrawSurface7>::Adopt(surface);
        DDSURFACEDESC2 locked;
        if (texture && texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) == DD_OK) {
            const auto texels = GlowTexels();
            // Copied row by row because lPitch is the surface's own row distance in bytes and may
            // exceed the 128 bytes of 64 texels.
            for (int y = 0; y < kQuadSize; ++y)
                std::copy_n(texels.data() + y * kQuadSize, kQuadSize,
                            reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(locked.lpSurface) +
                                                             std::ptrdiff_t(y) * locked.lPitch));
            texture->Unlock(nullptr);
        }

        object = nullptr;
        dd->QueryInterface(IID_IDirect3D7, &object);
        auto d3d = Adopt<IDirect3D7>(object);
        IDirect3DDevice7* made = nullptr;
        if (d3d)
            d3d->CreateDevice(IID_IDirect3DRGBDevice, backBuffer.Get(), &made);
        device = ComPtr<IDirect3DDevice7>::Adopt(made);
        if (!device)
            return;
        // Colour is texture times vertex colour, while alpha comes from the texture alone. The
        // vertex alpha therefore has no effect on the blend.
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
        // With a reference of 0 and GREATEREQUAL the alpha test is switched on but passes every
        // pixel, so fully transparent texels still go through the blend.
        device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0);
        device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
    }

    // Needs a non-null device; the caller checks it once before the loop.
    void DrawFrame(const std::vector<std::pair<int, int>>& positions)
    {
        device->BeginScene();
        for (const auto& [x, y] : positions) {
            // What the engine does per effect: two blend states, the texture, one strip.
            D3DTLVERTEX v[4];
            const float l = float(x), t = float(y), r = float(x + kQuadSize), b = float(y + kQuadSize);
            const float xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
            // Corners run top left, top right, bottom left, bottom right, the order a strip needs
            // to cover the square with two triangles. Bit 0 of i picks the right side and bit 1
            // the bottom, so i = 2 gets tu 0 and tv 1.
            for (int i = 0; i < 4; ++i) {
                v[i].sx = xs[i];
                v[i].sy = ys[i];
                v[i].rhw = 1;
                // Repeats 150 (0x96) in all four bytes, giving 0x96969696.
                v[i].color = kIntensity * 0x01010101u;
                v[i].tu = float(i & 1);
                v[i].tv = float(i >> 1);
            }
            // The target gains source colour times source alpha. At the glow's centre blue and
            // alpha are both 15 of 15, so blue rises by about 150 of 255.
            device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
            device->SetTexture(0, texture.Get());
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0);
        }
        device->EndScene();
    }
};

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// Declaration order matters: the texture is destroyed first, then the renderer that owns it, then
// the surface the renderer draws into.
struct SdlScene {
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface;
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture;

    SdlScene()
    {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565));
        if (!surface)
            return;
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        if (!renderer)
            return;
        texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB4444, SDL_TEXTUREACCESS_STATIC, kQuadSize,
                                        kQuadSize));
        if (!texture)
            return;
        const auto texels = GlowTexels();
        // The pitch is in bytes, 64 texels of two bytes. ARGB4444 has the same bit layout as the
        // texels, so no conversion is needed.
        SDL_UpdateTexture(texture.get(), nullptr, texels.data(), kQuadSize * 2);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_ADD);
        // RenderGeometry ignores the texture's colour modulation and takes the vertex
        // colours instead; both say 150 so either reading of it does the same work.
        SDL_SetTextureColorMod(texture.get(), kIntensity, kIntensity, kIntensity);
    }

    void DrawFrame(const std::vector<std::pair<int, int>>& positions)
    {
        // SDL takes a triangle list, so the strip is spelled out as two triangles sharing the
        // diagonal from corner 1 to corner 2, the same split as the strip in OurScene.
        static const int indices[6] = {0, 1, 2, 1, 3, 2};
        for (const auto& [x, y] : positions) {
            SDL_Vertex v[4];
            const float l = float(x), t = float(y), r = float(x + kQuadSize), b = float(y + kQuadSize);
            const float xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
            for (int i = 0; i < 4; ++i) {
                v[i].position = {xs[i], ys[i]};
                // Opaque alpha, since SDL multiplies vertex alpha into the texture's. 150 here
                // would dim the glow a second time, while OurScene uses texture alpha alone.
                v[i].color = {kIntensity, kIntensity, kIntensity, 255};
                v[i].tex_coord = {float(i & 1), float(i >> 1)};
            }
            SDL_RenderGeometry(renderer.get(), texture.get(), v, 4, indices, 6);
        }
        // SDL may queue the geometry; flushing runs it inside the timed frame and before the
        // surface's pixels are looked at.
        SDL_RenderFlush(renderer.get());
    }
};

void BM_EffectQuads_OrvoNew(benchmark::State& state)
{
    OurScene scene;
    if (!scene.device) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    const auto positions = QuadPositions();
    for (auto _ : state) {
        scene.DrawFrame(positions);
        benchmark::DoNotOptimize(platform::SurfacePixels(scene.backBuffer.Get()).rows);
    }
    // Counting quads makes the reported item rate quads per second, comparable between the two
    // benchmarks.
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_EffectQuads_Sdl(benchmark::State& state)
{
    SdlScene scene;
    // The texture is made last and only if the surface and renderer exist, so this one test covers
    // all three.
    if (!scene.texture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto positions = QuadPositions();
    for (auto _ : state) {
        scene.DrawFrame(positions);
        benchmark::DoNotOptimize(scene.surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

} // namespace

BENCHMARK(BM_EffectQuads_OrvoNew)->Name("BM_EffectQuads/OrvoNew")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectQuads_Sdl)->Name("BM_EffectQuads/SDL")->Unit(benchmark::kMicrosecond);
