// The whole frame: RunFrame over the town with the character and 100 ice balls, presented to
// the dummy video driver, beside the same frame's blits, stretch and quads replayed with SDL.
#include "actors/Mirage.h"
#include "app/MainUnit.h"
#include "platform/com.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win/forms.h"
#include "world/OvMain.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// The character holds slot 0 and circles one ball; the other 99 slots hold thrown ones.
constexpr int kThrownBalls = kActorSlotCount - 1;
constexpr std::int32_t kHoverLife = 1 << 30;
constexpr POINT kCursorAtRest{400, 300}; // away from the scrolling edges

// ---- what one frame draws ----------------------------------------------------------------

// One BltFast or Blt onto the back buffer, as the world asked for it and the display took it.
struct TRecordedBlit {
    IDirectDrawSurface7* Source = nullptr;
    bool Stretch = false; // Blt over the whole back buffer; BltFast otherwise
    std::int32_t X = 0, Y = 0;
    RECT Rect{};
    // Archive images reach the back buffer through the work surface, which the next image
    // overwrites: their pixels are kept as they were at the blit.
    std::vector<std::uint8_t> Snapshot;
};

struct TRecordedQuad {
    IDirectDrawSurface7* Texture = nullptr;
    DWORD SrcBlend = 0, DestBlend = 0;
    D3DTLVERTEX Vertices[4];
};

// Draws in the order they were made; quads and blits interleave row by row.
struct TFrameRecord {
    struct TStep {
        bool IsQuad;
        std::size_t Index;
    };
    std::vector<TRecordedBlit> Blits;
    std::vector<TRecordedQuad> Quads;
    std::vector<TStep> Steps;
};

// A lock on a surface for reading, released on every way out.
class TSurfaceRead {
  public:
    explicit TSurfaceRead(IDirectDrawSurface7* surface) : surface_(surface)
    {
        locked_ = surface_->Lock(nullptr, &desc_, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) == DD_OK;
    }
    ~TSurfaceRead()
    {
        if (locked_)
            surface_->Unlock(nullptr);
    }
    TSurfaceRead(const TSurfaceRead&) = delete;
    TSurfaceRead& operator=(const TSurfaceRead&) = delete;

    bool Locked() const { return locked_; }
    const DDSURFACEDESC2& Desc() const { return desc_; }
    const std::uint8_t* Row(std::int32_t y) const
    {
        return static_cast<const std::uint8_t*>(desc_.lpSurface) + std::ptrdiff_t(y) * desc_.lPitch;
    }
    std::int32_t BytesPerPixel() const { return std::int32_t(desc_.ddpfPixelFormat.dwRGBBitCount / 8); }

  private:
    IDirectDrawSurface7* surface_;
    DDSURFACEDESC2 desc_{};
    bool locked_ = false;
};

// Stands in for the back buffer while one frame is recorded: every call goes on to the real
// surface, and the blits it accepts are written down.
class TRecordingSurface : public RefCounted<IDirectDrawSurface7> {
  public:
    TRecordingSurface(IDirectDrawSurface7* real, IDirectDrawSurface7* workSurface, TFrameRecord& record)
        : real_(real), work_(workSurface), record_(record)
    {
    }

    HRESULT QueryInterface(REFIID iid, void** object) override { return real_->QueryInterface(iid, object); }
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override
    {
        return real_->GetAttachedSurface(caps, surface);
    }
    HRESULT SetClipper(IDirectDrawClipper* clipper) override { return real_->SetClipper(clipper); }
    HRESULT GetClipper(IDirectDrawClipper** clipper) override { return real_->GetClipper(clipper); }
    HRESULT SetPalette(IDirectDrawPalette* palette) override { return real_->SetPalette(palette); }
    HRESULT GetPalette(IDirectDrawPalette** palette) override { return real_->GetPalette(palette); }
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override { return real_->SetColorKey(flags, key); }
    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override { return real_->GetColorKey(flags, key); }
    HRESULT GetPixelFormat(DDPIXELFORMAT* format) override { return real_->GetPixelFormat(format); }
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override { return real_->GetSurfaceDesc(desc); }
    HRESULT GetDC(HDC* dc) override { return real_->GetDC(dc); }
    HRESULT ReleaseDC(HDC dc) override { return real_->ReleaseDC(dc); }
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override
    {
        return real_->Lock(rect, desc, flags, event);
    }
    HRESULT Unlock(RECT* rect) override { return real_->Unlock(rect); }
    HRESULT Restore() override { return real_->Restore(); }
    HRESULT IsLost() override { return real_->IsLost(); }
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override { return real_->Flip(target, flags); }
    HRESULT GetDDInterface(void** directDraw) override { return real_->GetDDInterface(directDraw); }

    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) override
    {
        const HRESULT result = real_->BltFast(x, y, source, sourceRect, flags);
        // A refused blit (a tile wholly off the screen) drew nothing and is not replayed.
        if (result == DD_OK && sourceRect) {
            TRecordedBlit blit{source, false, std::int32_t(x), std::int32_t(y), *sourceRect, {}};
            if (source == work_)
                blit.Snapshot = Snapshot(source, *sourceRect);
            Add(std::move(blit));
        }
        return result;
    }
    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) override
    {
        const HRESULT result = real_->Blt(destRect, source, sourceRect, flags, fx);
        // The world's only Blt is the background, whole picture over whole back buffer.
        if (result == DD_OK && !destRect && !sourceRect)
            Add({source, true, 0, 0, {}, {}});
        return result;
    }

  private:
    void Add(TRecordedBlit blit)
    {
        record_.Steps.push_back({false, record_.Blits.size()});
        record_.Blits.push_back(std::move(blit));
    }

    static std::vector<std::uint8_t> Snapshot(IDirectDrawSurface7* surface, const RECT& rect)
    {
        TSurfaceRead read(surface);
        if (!read.Locked())
            return {};
        const std::size_t rowBytes = std::size_t(rect.right - rect.left) * std::size_t(read.BytesPerPixel());
        std::vector<std::uint8_t> pixels;
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            const std::uint8_t* row = read.Row(y) + std::ptrdiff_t(rect.left) * read.BytesPerPixel();
            pixels.insert(pixels.end(), row, row + rowBytes);
        }
        return pixels;
    }

    ComPtr<IDirectDrawSurface7> real_;
    IDirectDrawSurface7* work_;
    TFrameRecord& record_;
};

// Stands in for the 3D device while one frame is recorded, writing down each quad with the
// texture and blend factors it was drawn with.
class TRecordingDevice : public RefCounted<IDirect3DDevice7> {
  public:
    TRecordingDevice(IDirect3DDevice7* real, TFrameRecord& record) : real_(real), record_(record) {}

    HRESULT QueryInterface(REFIID iid, void** object) override { return real_->QueryInterface(iid, object); }
    HRESULT GetCaps(D3DDEVICEDESC7* desc) override { return real_->GetCaps(desc); }
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override
    {
        return real_->EnumTextureFormats(callback, context);
    }
    HRESULT BeginScene() override { return real_->BeginScene(); }
    HRESULT EndScene() override { return real_->EndScene(); }
    HRESULT GetDirect3D(IDirect3D7** direct3D) override { return real_->GetDirect3D(direct3D); }
    HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override
    {
        return real_->SetRenderTarget(surface, flags);
    }
    HRESULT GetRenderTarget(IDirectDrawSurface7** surface) override { return real_->GetRenderTarget(surface); }
    HRESULT SetViewport(D3DVIEWPORT7* viewport) override { return real_->SetViewport(viewport); }
    HRESULT GetViewport(D3DVIEWPORT7* viewport) override { return real_->GetViewport(viewport); }
    HRESULT SetMaterial(D3DMATERIAL7* material) override { return real_->SetMaterial(material); }
    HRESULT GetMaterial(D3DMATERIAL7* material) override { return real_->GetMaterial(material); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        if (state == D3DRENDERSTATE_SRCBLEND)
            srcBlend_ = value;
        if (state == D3DRENDERSTATE_DESTBLEND)
            destBlend_ = value;
        return real_->SetRenderState(state, value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override
    {
        return real_->GetRenderState(state, value);
    }
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override
    {
        if (stage == 0)
            texture_ = texture;
        return real_->SetTexture(stage, texture);
    }
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) override
    {
        return real_->GetTexture(stage, texture);
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override
    {
        return real_->SetTextureStageState(stage, state, value);
    }
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) override
    {
        return real_->GetTextureStageState(stage, state, value);
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count, DWORD flags) override
    {
        const HRESULT result = real_->DrawPrimitive(type, vertexFormat, vertices, count, flags);
        if (result == D3D_OK && type == D3DPT_TRIANGLESTRIP && vertexFormat == D3DFVF_TLVERTEX && count == 4) {
            TRecordedQuad quad{texture_, srcBlend_, destBlend_, {}};
            std::memcpy(quad.Vertices, vertices, sizeof(quad.Vertices));
            record_.Steps.push_back({true, record_.Quads.size()});
            record_.Quads.push_back(quad);
        }
        return result;
    }

  private:
    ComPtr<IDirect3DDevice7> real_;
    TFrameRecord& record_;
    IDirectDrawSurface7* texture_ = nullptr;
    DWORD srcBlend_ = 0, destBlend_ = 0;
};

// ---- the game as the shell builds it ----------------------------------------------------

// Display, 3D device and world over a hidden form, in the shell's globals, with the
// thrown balls hovering over the screen (no velocity, a life that outlasts any run).
class TGameFrame {
  public:
    TGameFrame()
    {
        SetDefaultDisplaySettings();
        ViewX = 1600;
        ViewY = 1400;
        CursorPos = kCursorAtRest;
        FrameCount = 0;
        form_ = std::make_unique<TForm>();
        // The screen of an 800 x 600 mode: the dummy driver changes no mode, so the window is
        // given that size and the present copies the frame one to one, as on a real screen.
        form_->SetBorderStyle(TBorderStyle::None);
        form_->SetBounds(0, 0, kScreenWidth, kScreenHeight);
        Display = std::make_unique<TGxDirectDraw>(form_->Handle(), true);
        if (!Display->Setup(DisplaySettings))
            return;
        Effects3D = std::make_unique<TGxDirect3D>(form_->Handle(), Display->DDObject.Get(), Display->BackBuffer.Get());
        MainSystem = std::make_unique<TMainSystem>();
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int32_t> x(ViewX - kViewAnchorX - 48, ViewX - kViewAnchorX + kScreenWidth);
        std::uniform_int_distribution<std::int32_t> y(ViewY - kViewAnchorY + 32, ViewY - kViewAnchorY + kScreenHeight);
        for (int i = 0; i < kThrownBalls; ++i)
            MainSystem->SpawnSprite(x(random), y(random), 0, 0, 0, 0, kMirageEffect, kIceBallEffect, kHoverLife);
    }
    ~TGameFrame()
    {
        MainSystem.reset();
        Effects3D.reset();
        if (Display)
            Display->ReleaseSurfaces();
        Display.reset();
    }
    TGameFrame(const TGameFrame&) = delete;
    TGameFrame& operator=(const TGameFrame&) = delete;

    // What must be there for the frame to be the game's frame; empty when all is.
    const char* Missing() const
    {
        if (!Display || !Display->BackBuffer)
            return "the display could not be set up";
        if (!MainSystem || !MainSystem->Map || MainSystem->Map->Width() == 0)
            return "no map Parola.HMp beside the benchmark";
        if (!MainSystem->GetImage(0, 0))
            return "no archive Byul.Dat beside the benchmark";
        if (!Effects3D || !Effects3D->Device || !MainSystem->Effects[kIceBallEffect])
            return "no 3D device or no ice ball";
        return nullptr;
    }

    // One frame as the shell's idle turn runs it.
    static void Next()
    {
        ++FrameCount;
        CursorPos = kCursorAtRest;
        MainSystem->RunFrame();
    }

    // Runs one frame with the back buffer and the 3D device stood in for by recorders.
    TFrameRecord Record()
    {
        TFrameRecord record;
        ComPtr<IDirectDrawSurface7> back = Display->BackBuffer;
        ComPtr<IDirect3DDevice7> device = Effects3D->Device;
        Display->BackBuffer =
            ComPtr<IDirectDrawSurface7>::Adopt(new TRecordingSurface(back.Get(), Display->WorkSurface.Get(), record));
        Effects3D->Device = ComPtr<IDirect3DDevice7>::Adopt(new TRecordingDevice(device.Get(), record));
        Next();
        Display->BackBuffer = back;
        Effects3D->Device = device;
        return record;
    }

  private:
    std::unique_ptr<TForm> form_;
};

// ---- the same frame from SDL's primitives ------------------------------------------------

struct TSdlSurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TSdlRendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TSdlTextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct TSdlWindowFree {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using TSdlSurface = std::unique_ptr<SDL_Surface, TSdlSurfaceFree>;

Uint32 SdlFormatOf(const DDPIXELFORMAT& format)
{
    return SDL_MasksToPixelFormatEnum(int(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask,
                                      format.dwBBitMask, format.dwRGBAlphaBitMask);
}

// An SDL surface holding a copy of pixels, keyed by `key` when asked; RLE off so that
// SDL's keyed blitter is the one that runs, as ours runs on raw rows.
TSdlSurface SdlSurfaceFrom(const std::uint8_t* rows, std::int32_t pitch, std::int32_t width, std::int32_t height,
                           Uint32 format, const DDCOLORKEY* key)
{
    TSdlSurface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format));
    if (!surface)
        return surface;
    const std::size_t rowBytes = std::size_t(width) * SDL_BYTESPERPIXEL(format);
    for (std::int32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch,
                    rows + std::ptrdiff_t(y) * pitch, rowBytes);
    if (key)
        SDL_SetColorKey(surface.get(), SDL_TRUE, key->dwColorSpaceLowValue);
    SDL_SetSurfaceRLE(surface.get(), 0);
    return surface;
}

// The whole of a display surface as an SDL surface, keyed with its own source key if any.
TSdlSurface SdlCopyOf(IDirectDrawSurface7* surface, bool keyed)
{
    DDCOLORKEY key{};
    const bool hasKey = keyed && surface->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK;
    TSurfaceRead read(surface);
    if (!read.Locked())
        return nullptr;
    return SdlSurfaceFrom(read.Row(0), std::int32_t(read.Desc().lPitch), std::int32_t(read.Desc().dwWidth),
                          std::int32_t(read.Desc().dwHeight), SdlFormatOf(read.Desc().ddpfPixelFormat),
                          hasKey ? &key : nullptr);
}

// The recorded frame rebuilt from SDL objects, drawn with SDL_BlitSurface, SDL_BlitScaled
// and the software renderer's SDL_RenderGeometry, and shown through the window surface.
class TSdlFrame {
  public:
    explicit TSdlFrame(const TFrameRecord& record) : record_(record)
    {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_.reset(SDL_CreateWindow("frame", 0, 0, kScreenWidth, kScreenHeight, SDL_WINDOW_HIDDEN));
        DDPIXELFORMAT backFormat{};
        Display->BackBuffer->GetPixelFormat(&backFormat);
        const Uint32 format = SdlFormatOf(backFormat);
        screen_.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, SDL_BITSPERPIXEL(format), format));
        if (!window_ || !screen_)
            return;
        renderer_.reset(SDL_CreateSoftwareRenderer(screen_.get()));
        for (const TRecordedBlit& blit : record.Blits)
            sources_.push_back(SourceOf(blit, format));
        for (const TRecordedQuad& quad : record.Quads)
            textures_.push_back(TextureOf(quad));
    }
    ~TSdlFrame()
    {
        textures_.clear();
        ownedTextures_.clear();
        renderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TSdlFrame(const TSdlFrame&) = delete;
    TSdlFrame& operator=(const TSdlFrame&) = delete;

    bool Ready() const
    {
        if (!window_ || !screen_ || !renderer_ || !SDL_GetWindowSurface(window_.get()))
            return false;
        for (SDL_Surface* s : sources_)
            if (!s)
                return false;
        for (SDL_Texture* t : textures_)
            if (!t)
                return false;
        return true;
    }

    void Draw()
    {
        static const int kStripAsTriangles[6] = {0, 1, 2, 1, 3, 2};
        SDL_Surface* screen = screen_.get();
        for (const TFrameRecord::TStep& step : record_.Steps) {
            if (step.IsQuad) {
                const TRecordedQuad& quad = record_.Quads[step.Index];
                SDL_Vertex v[4];
                for (int i = 0; i < 4; ++i) {
                    const D3DTLVERTEX& d = quad.Vertices[i];
                    v[i].position = {d.sx, d.sy};
                    // Our device takes alpha from the texture alone (the diffuse alpha is not
                    // modulated in), so SDL is given an opaque vertex alpha to blend alike.
                    v[i].color = {Uint8(d.color >> 16), Uint8(d.color >> 8), Uint8(d.color), 255};
                    v[i].tex_coord = {d.tu, d.tv};
                }
                SDL_RenderGeometry(renderer_.get(), textures_[step.Index], v, 4, kStripAsTriangles, 6);
                // The blits that follow go straight to the surface: the quad must be there first.
                SDL_RenderFlush(renderer_.get());
                continue;
            }
            const TRecordedBlit& blit = record_.Blits[step.Index];
            SDL_Surface* source = sources_[step.Index];
            if (blit.Stretch) {
                SDL_BlitScaled(source, nullptr, screen, nullptr);
                continue;
            }
            const bool snapshot = !blit.Snapshot.empty();
            SDL_Rect from{snapshot ? 0 : blit.Rect.left, snapshot ? 0 : blit.Rect.top, blit.Rect.right - blit.Rect.left,
                          blit.Rect.bottom - blit.Rect.top};
            SDL_Rect to{blit.X, blit.Y, from.w, from.h};
            SDL_BlitSurface(source, &from, screen, &to);
        }
        SDL_Surface* shown = SDL_GetWindowSurface(window_.get());
        SDL_BlitSurface(screen, nullptr, shown, nullptr);
        SDL_UpdateWindowSurface(window_.get());
    }

  private:
    SDL_Surface* SourceOf(const TRecordedBlit& blit, Uint32 format)
    {
        if (!blit.Snapshot.empty()) {
            DDCOLORKEY key{};
            blit.Source->GetColorKey(DDCKEY_SRCBLT, &key);
            const std::int32_t width = blit.Rect.right - blit.Rect.left;
            owned_.push_back(SdlSurfaceFrom(blit.Snapshot.data(), width * SDL_BYTESPERPIXEL(format), width,
                                            blit.Rect.bottom - blit.Rect.top, format, &key));
            return owned_.back().get();
        }
        // Sheets and the background are copied once, however many blits take from them.
        auto found = shared_.find(blit.Source);
        if (found == shared_.end())
            found = shared_.emplace(blit.Source, SdlCopyOf(blit.Source, !blit.Stretch)).first;
        return found->second.get();
    }

    SDL_Texture* TextureOf(const TRecordedQuad& quad)
    {
        auto found = texturesBySource_.find(quad.Texture);
        if (found != texturesBySource_.end())
            return found->second;
        SDL_Texture* texture = nullptr;
        if (TSdlSurface texels = SdlCopyOf(quad.Texture, false)) {
            texture = SDL_CreateTextureFromSurface(renderer_.get(), texels.get());
            if (texture) {
                ownedTextures_.emplace_back(texture);
                // Source alpha times colour added to the target: the ice ball's blend.
                const bool additive = quad.SrcBlend == D3DBLEND_SRCALPHA && quad.DestBlend == D3DBLEND_ONE;
                SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            }
        }
        texturesBySource_.emplace(quad.Texture, texture);
        return texture;
    }

    const TFrameRecord& record_;
    std::unique_ptr<SDL_Window, TSdlWindowFree> window_;
    TSdlSurface screen_;
    std::unique_ptr<SDL_Renderer, TSdlRendererFree> renderer_;
    std::map<IDirectDrawSurface7*, TSdlSurface> shared_;
    std::vector<TSdlSurface> owned_;
    std::vector<SDL_Surface*> sources_;
    std::map<IDirectDrawSurface7*, SDL_Texture*> texturesBySource_;
    std::vector<std::unique_ptr<SDL_Texture, TSdlTextureFree>> ownedTextures_;
    std::vector<SDL_Texture*> textures_;
};

void ReportFrames(benchmark::State& state, std::size_t blits, std::size_t quads)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["blits"] = double(blits);
    state.counters["quads"] = double(quads);
}

void BM_WholeFrame_OrvoNew(benchmark::State& state)
{
    TGameFrame game;
    if (const char* missing = game.Missing()) {
        state.SkipWithError(missing);
        return;
    }
    const TFrameRecord record = game.Record();
    for (auto _ : state)
        TGameFrame::Next();
    ReportFrames(state, record.Blits.size(), record.Quads.size());
}
BENCHMARK(BM_WholeFrame_OrvoNew)->Name("BM_WholeFrame/OrvoNew")->Unit(benchmark::kMillisecond);

void BM_WholeFrame_SDL(benchmark::State& state)
{
    TGameFrame game;
    if (const char* missing = game.Missing()) {
        state.SkipWithError(missing);
        return;
    }
    const TFrameRecord record = game.Record();
    TSdlFrame frame(record);
    if (!frame.Ready()) {
        state.SkipWithError("the SDL frame could not be built");
        return;
    }
    for (auto _ : state)
        frame.Draw();
    ReportFrames(state, record.Blits.size(), record.Quads.size());
}
BENCHMARK(BM_WholeFrame_SDL)->Name("BM_WholeFrame/SDL")->Unit(benchmark::kMillisecond);

} // namespace
