// Shows surface pixels in an SDL window: through an accelerated renderer's streaming
// texture on a GPU, else straight into the window's own surface (a software OpenGL behind
// the renderer is slower than our own stretch and holds tens of megabytes).
#pragma once

#include "platform/ddraw/window_picture.h"
#include "platform/pixel_layout.h"
#include "platform/types.h"

#include <cstdint>
#include <vector>

// The page's own loop hands the browser back between turns, and the browser shows the canvas
// only at its animation frames: there a present keeps its picture and draws it once, at the
// next frame, unless the turn already runs in one.
#if defined(__EMSCRIPTEN__) && !defined(ORVO_WEB_ASYNCIFY) && !defined(ORVO_WEB_NODE)
#define ORVO_PRESENT_AT_ANIMATION_FRAME 1
#endif

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform::ddraw {

class Presenter {
  public:
    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter();

    // Shows `picture` in the window, scaled to the whole window, or letterboxed to keep its
    // aspect (black bars beside it), in the window's pixels. Does nothing without an SDL
    // window or when SDL can show nothing there (the dummy driver may offer no renderer).
    void Show(HWND window, const PixelView& picture, bool letterbox);
    // From now on a renderer's present to `window` waits for the display's blank. Answers
    // false when no renderer presents there (the caller keeps time by the clock instead).
    bool SyncToBlank(HWND window);

  private:
    bool Bind(SDL_Window* window);
    void Unbind();
    bool PrepareTexture(std::uint32_t format, int width, int height);
    bool Upload(const PixelView& picture);
    void ShowWithRenderer(const PixelView& picture, bool letterbox);
    void DrawWithRenderer(const PixelView& picture, bool letterbox);
#if ORVO_PRESENT_AT_ANIMATION_FRAME
    void HoldForAnimationFrame(const PixelView& picture, bool letterbox);
    void DropHeldPicture();
    static int ShowHeldPicture(double time, void* presenter);
#endif
    void ShowInWindowSurface(SDL_Window* window, const PixelView& picture, bool letterbox);

    std::uint32_t windowId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    bool vsync_ = false;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t textureFormat_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::vector<std::uint32_t> converted_;
    WindowPicture windowPicture_;
    // Showing through the window surface until the renderer probe answers.
    bool awaitingProbe_ = false;
#if ORVO_PRESENT_AT_ANIMATION_FRAME
    // A copy of the last picture presented since the canvas was last drawn: the surface it
    // came from may be drawn on, or freed, before the frame.
    std::vector<std::uint8_t> held_;
    PixelView heldView_{};
    bool heldLetterbox_ = false;
    bool holding_ = false;
    long frameRequest_ = 0;
#endif
};

} // namespace platform::ddraw
