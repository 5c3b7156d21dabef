// Shows surface pixels in an SDL window: through an accelerated renderer's streaming
// texture on a GPU, else straight into the window's own surface.
#include "platform/ddraw/presenter.h"

#include "platform/ddraw/display_info.h"
#include "platform/ddraw/software_gl.h"
#include "platform/letterbox.h"
#include "platform/win/native_window.h"

#include <SDL.h>

#if ORVO_PRESENT_AT_ANIMATION_FRAME
#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace platform::ddraw {
namespace {

// SDL's name for a layout, so the renderer converts (or the GPU samples) our pixels as
// they are. Zero when SDL has none (palettised or unusual masks).
Uint32 SdlFormatOf(const PixelLayout& layout)
{
    if (layout.IsPalettised())
        return SDL_PIXELFORMAT_UNKNOWN;
    return SDL_MasksToPixelFormatEnum(layout.bitsPerPixel, layout.redMask, layout.greenMask, layout.blueMask,
                                      layout.alphaMask);
}

// Palettised or unusual layouts go through RGB once, into `buffer`.
PixelView AsXrgb(const PixelView& picture, std::vector<std::uint32_t>& buffer)
{
    buffer.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            buffer[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = ReadRgb(picture, x, y);
    return {reinterpret_cast<std::uint8_t*>(buffer.data()),
            picture.width,
            picture.height,
            std::ptrdiff_t(picture.width) * 4,
            PixelLayout::Xrgb8888(),
            nullptr};
}

#if ORVO_PRESENT_AT_ANIMATION_FRAME
// Whether this turn of the loop runs in the browser's animation frame (the loop resumed it at
// the blank): what it draws on the canvas now is in this frame's composite, a frame sooner
// than a held picture would be. The body is JavaScript.
// clang-format off
EM_JS(int, TurnInAnimationFrame, (), {
    return Module.turnInAnimationFrame ? 1 : 0;
});
// clang-format on
#endif

} // namespace

Presenter::~Presenter()
{
    Unbind();
}

void Presenter::Unbind()
{
#if ORVO_PRESENT_AT_ANIMATION_FRAME
    DropHeldPicture();
#endif
    // SDL frees a window's renderer with the window; only touch ours while it lives.
    SDL_Window* window = windowId_ ? SDL_GetWindowFromID(windowId_) : nullptr;
    if (window && renderer_ && SDL_GetRenderer(window) == renderer_) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (ownsRenderer_)
            SDL_DestroyRenderer(renderer_);
    }
    windowId_ = 0;
    renderer_ = nullptr;
    ownsRenderer_ = false;
    vsync_ = false;
    texture_ = nullptr;
    textureFormat_ = 0;
    textureWidth_ = textureHeight_ = 0;
    awaitingProbe_ = false;
}

bool Presenter::Bind(SDL_Window* sdl)
{
    const Uint32 id = SDL_GetWindowID(sdl);
    if (id == windowId_ && SDL_GetRenderer(sdl) == renderer_)
        return true;
    Unbind();
    windowId_ = id;
    renderer_ = SDL_GetRenderer(sdl);
    if (renderer_)
        return true;
    // Only a renderer on a GPU pays: SDL's software renderer would copy our pixels twice
    // more on their way into the window surface we can fill ourselves, and a software GL
    // is slower still (measured under Xvfb with llvmpipe: 250 against 1850 frames a second
    // in an 800 x 600 window, 170 against 640 stretched to 1024 x 768 full screen).
    const RendererKind kind = AcceleratedRendererKind();
    awaitingProbe_ = kind == RendererKind::Pending;
    if (kind == RendererKind::Other) {
        renderer_ = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_ACCELERATED);
        ownsRenderer_ = renderer_ != nullptr;
    }
    return true;
}

bool Presenter::PrepareTexture(std::uint32_t format, int width, int height)
{
    if (texture_ && format == textureFormat_ && width == textureWidth_ && height == textureHeight_)
        return true;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    // Nearest pixels, as the window-surface path draws them: a picture shown at a whole
    // multiple of its size stays sharp, whatever scale quality the environment asks for.
    if (texture_)
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureFormat_ = texture_ ? format : 0;
    textureWidth_ = width;
    textureHeight_ = height;
    return texture_ != nullptr;
}

bool Presenter::Upload(const PixelView& picture)
{
    PixelView source = picture;
    Uint32 format = SdlFormatOf(picture.layout);
    if (format == SDL_PIXELFORMAT_UNKNOWN) {
        source = AsXrgb(picture, converted_);
        format = SDL_PIXELFORMAT_RGB888;
    }
    if (!PrepareTexture(format, source.width, source.height))
        return false;
    return SDL_UpdateTexture(texture_, nullptr, source.rows, int(source.pitch)) == 0;
}

void Presenter::ShowWithRenderer(const PixelView& picture, bool letterbox)
{
#if ORVO_PRESENT_AT_ANIMATION_FRAME
    HoldForAnimationFrame(picture, letterbox);
#else
    DrawWithRenderer(picture, letterbox);
#endif
}

void Presenter::DrawWithRenderer(const PixelView& picture, bool letterbox)
{
    if (!Upload(picture))
        return;
    if (letterbox) {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        const RECT box = LetterboxRect(outW, outH, picture.width, picture.height);
        const SDL_Rect dest{box.left, box.top, box.Width(), box.Height()};
        if (box.Width() != outW || box.Height() != outH) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    } else {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

#if ORVO_PRESENT_AT_ANIMATION_FRAME

void Presenter::HoldForAnimationFrame(const PixelView& picture, bool letterbox)
{
    if (TurnInAnimationFrame()) {
        DropHeldPicture();
        DrawWithRenderer(picture, letterbox);
        return;
    }
    // Unpaced turns come many to a frame: an upload for each would be an upload the browser
    // never shows (texSubImage2D was over half the page's time), so only the last is drawn.
    // Going through RGB is the copy already.
    if (SdlFormatOf(picture.layout) == SDL_PIXELFORMAT_UNKNOWN) {
        heldView_ = AsXrgb(picture, converted_);
    } else {
        const std::size_t rowBytes = std::size_t(picture.width) * std::size_t(picture.layout.BytesPerPixel());
        held_.resize(rowBytes * std::size_t(picture.height));
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(held_.data() + rowBytes * std::size_t(y), picture.Row(y), rowBytes);
        heldView_ = {held_.data(), picture.width, picture.height, std::ptrdiff_t(rowBytes), picture.layout, nullptr};
    }
    heldLetterbox_ = letterbox;
    holding_ = true;
    if (frameRequest_ == 0)
        frameRequest_ = emscripten_request_animation_frame(&Presenter::ShowHeldPicture, this);
}

void Presenter::DropHeldPicture()
{
    holding_ = false;
    if (frameRequest_ != 0)
        emscripten_cancel_animation_frame(frameRequest_);
    frameRequest_ = 0;
}

int Presenter::ShowHeldPicture(double, void* presenter)
{
    auto& self = *static_cast<Presenter*>(presenter);
    self.frameRequest_ = 0;
    if (!self.holding_)
        return 0;
    self.holding_ = false;
    // Callbacks run between turns; a turn that closed the window freed its renderer with it.
    SDL_Window* window = self.windowId_ ? SDL_GetWindowFromID(self.windowId_) : nullptr;
    if (window && self.renderer_ && SDL_GetRenderer(window) == self.renderer_)
        self.DrawWithRenderer(self.heldView_, self.heldLetterbox_);
    return 0;
}

#endif

void Presenter::ShowInWindowSurface(SDL_Window* window, const PixelView& picture, bool letterbox)
{
    // Without this SDL backs the window surface of an X11 window with a renderer's texture
    // (so with the very GL we are avoiding) and copies every frame once more. It is read
    // when the first window surface is made; a setting of the user's own wins.
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen)
        return;
    const RECT box = letterbox ? LetterboxRect(screen->w, screen->h, picture.width, picture.height)
                               : RECT{0, 0, screen->w, screen->h};
    // The bars beside a letterboxed picture: above and below, or left and right.
    const SDL_Rect bars[4] = {{0, 0, screen->w, box.top},
                              {0, box.bottom, screen->w, screen->h - box.bottom},
                              {0, box.top, box.left, box.Height()},
                              {box.right, box.top, screen->w - box.right, box.Height()}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 0, 0, 0));
    PixelLayout screenLayout;
    if (LayoutOfSdlFormat(screen->format->format, screenLayout) && !screenLayout.IsPalettised() &&
        !SDL_MUSTLOCK(screen)) {
        const PixelView target{
            static_cast<std::uint8_t*>(screen->pixels), screen->w, screen->h, screen->pitch, screenLayout, nullptr};
        windowPicture_.Draw(picture, target, box);
    } else {
        // Unusual window formats: SDL's own blitter over a surface wrapping our pixels.
        PixelView source = picture;
        Uint32 format = SdlFormatOf(picture.layout);
        if (format == SDL_PIXELFORMAT_UNKNOWN) {
            source = AsXrgb(picture, converted_);
            format = SDL_PIXELFORMAT_RGB888;
        }
        SDL_Surface* wrapper = SDL_CreateRGBSurfaceWithFormatFrom(source.rows, source.width, source.height,
                                                                  SDL_BITSPERPIXEL(format), int(source.pitch), format);
        if (!wrapper)
            return;
        SDL_Rect dest{box.left, box.top, box.Width(), box.Height()};
        SDL_BlitScaled(wrapper, nullptr, screen, &dest);
        SDL_FreeSurface(wrapper);
    }
    SDL_UpdateWindowSurface(window);
}

void Presenter::Show(HWND window, const PixelView& picture, bool letterbox)
{
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl || !picture.rows || picture.width <= 0 || picture.height <= 0)
        return;
    // The probe has answered: bind again, to a renderer if it found a GPU.
    if (awaitingProbe_ && AcceleratedRendererKind() != RendererKind::Pending)
        Unbind();
    if (!Bind(sdl))
        return;
    if (renderer_)
        ShowWithRenderer(picture, letterbox);
    else
        ShowInWindowSurface(sdl, picture, letterbox);
}

bool Presenter::SyncToBlank(HWND window)
{
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl || !Bind(sdl) || !renderer_)
        return false;
    if (!vsync_)
        vsync_ = SDL_RenderSetVSync(renderer_, 1) == 0;
    return vsync_;
}

} // namespace platform::ddraw
