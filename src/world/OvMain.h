// The world system: the world globals and TMainSystem, which owns the archive images and
// runs one frame per idle turn.
#pragma once

#include "platform/types.h"
#include "world/TileData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// World globals.
extern std::int32_t ViewX;      // world x drawn at screen x 464
extern std::int32_t ViewY;      // world y drawn at screen y 324
extern POINT CursorPos;         // mouse in client pixels, read at the start of each frame
extern std::int32_t FrameCount; // frames since the main form was created
extern std::int32_t PlayerSlot; // actor slot of the character the user steers

class TMirage;

// Object slots 0..180 hold archive images, 181..280 actors (actor slot i is object slot
// 181 + i). The two kinds live in separate typed tables, so an image lookup can never hand
// out an actor.
inline constexpr int kActorSlotCount = 100;
inline constexpr int kFirstActorObjectSlot = kImageSlotCount;
// The actors' table; it joins TMainSystem together with TMirage.
using TActorSlots = std::array<std::unique_ptr<TMirage>, kActorSlotCount>;

// The object slot GetImage(group, index) names: 8-bit arithmetic, so (0, 255) wraps to the
// shadow in slot 0.
constexpr std::uint8_t ImageObjectSlot(std::uint8_t group, std::uint8_t index)
{
    return std::uint8_t(group * 20 + 1 + index);
}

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

    // The image in object slot ImageObjectSlot(group, index); nothing for an empty slot or
    // for a slot that belongs to the actors.
    TTileData* GetImage(std::uint8_t group, std::uint8_t index) const;
    // Reads the archive `name` (".Dat" appended when it has no full stop) from the
    // executable's folder into slots (base + k) mod 256, pixels kept as stored when the
    // display is 5-6-5 and converted to 5-5-5 otherwise. False when the file cannot be
    // opened; a short file raises EInOutError.
    bool LoadArchive(const std::string& name, std::int32_t first, std::uint8_t base, std::int32_t count);
    // Frees the images in slots first..last (nothing when last < first).
    void FreeImages(std::uint8_t first, std::uint8_t last);

    RECT ViewRect{};
    TImageSlots Images;
};
