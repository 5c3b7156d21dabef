// The world system: the world globals and TMainSystem, which runs one frame per idle turn.
#pragma once

#include "platform/types.h"

#include <cstdint>

// World globals.
extern std::int32_t ViewX;      // world x drawn at screen x 464
extern std::int32_t ViewY;      // world y drawn at screen y 324
extern POINT CursorPos;         // mouse in client pixels, read at the start of each frame
extern std::int32_t FrameCount; // frames since the main form was created
extern std::int32_t PlayerSlot; // actor slot of the character the user steers

class TMainSystem {
  public:
    TMainSystem();
    ~TMainSystem();
    TMainSystem(const TMainSystem&) = delete;
    TMainSystem& operator=(const TMainSystem&) = delete;

    void InitWorld();
    void ReleaseWorld();

    // One frame: draw the scene into the back buffer and present it.
    void RunFrame();
    void DrawScene(bool drawCursor, bool show);
    void ShowFrame();
    // Copies the background picture over the whole back buffer.
    void DrawBackground();
    void SetViewRect(const RECT& rect) { ViewRect = rect; }

    RECT ViewRect{};
};
