// The world system: the world globals and TMainSystem, which owns map, archive images, actors
// and effect textures, draws the scene and runs one frame per idle turn.
#pragma once

#include "effects3d/EffectTexture.h"
#include "map/FrameCount.h"
#include "map/OvMap.h"
#include "platform/ddraw/ddraw.h"
#include "platform/types.h"
#include "world/ScreenLayout.h"
#include "world/TileData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// World globals. The frame counter FrameCount is one of them; it lives with the map, whose
// tile animation reads it.
extern std::int32_t ViewX;      // world x drawn at screen x 464
extern std::int32_t ViewY;      // world y drawn at screen y 324
extern POINT CursorPos;         // mouse in client pixels, read at the start of each frame
extern std::int32_t PlayerSlot; // actor slot of the character the user steers

class TMirage;
class TSprite;
class TPerson;

// Object slots 0..180 hold archive images, 181..280 actors (actor slot i is object slot
// 181 + i). The two kinds live in separate typed tables, so an image lookup can never hand
// out an actor.
inline constexpr int kActorSlotCount = 100;
inline constexpr int kFirstActorObjectSlot = kImageSlotCount;
// The actors' table; it joins TMainSystem together with TMirage.
using TActorSlots = std::array<std::unique_ptr<TMirage>, kActorSlotCount>;

inline constexpr int kEffectSlotCount = 10;
inline constexpr int kIceBallEffect = 0;
// The ice ball glows over the scene: added to it, at a little over half strength.
inline constexpr std::uint32_t kIceBallDestBlend = 2;
inline constexpr std::int32_t kIceBallIntensity = 150;
using TEffectSlots = std::array<std::unique_ptr<TEffectTexture>, kEffectSlotCount>;

// The cursor arrow on sheet 3.
inline constexpr RECT CursorRect{0, 409, 18, 427};
inline constexpr int kCursorSheet = 3;

// The object slot GetImage(group, index) names: 8-bit arithmetic, so (0, 255) wraps to the
// shadow in slot 0.
constexpr std::uint8_t ImageObjectSlot(std::uint8_t group, std::uint8_t index)
{
    return std::uint8_t(group * 20 + 1 + index);
}

class TMainSystem {
  public:
    // The routine DrawImage is bound to; chosen by the display's bytes per pixel.
    using TDrawImageRoutine = void (TMainSystem::*)(std::int32_t x, std::int32_t y, const TTileData* block);

    // Builds the world (InitWorld); a missing map, archive or effect leaves that part empty.
    TMainSystem();
    ~TMainSystem();
    TMainSystem(const TMainSystem&) = delete;
    TMainSystem& operator=(const TMainSystem&) = delete;

    void InitWorld();
    // Puts the character on the map's start (world/StartPoint.h says which) and centres the
    // view on it as the town's first view is.
    void PlaceAtStart();
    // Frees effects, images, actors and the map, in that order.
    void ReleaseWorld();

    // One frame: edge scrolling, the actor pass, the scene inside the 3D scene bracket, and
    // (when `show`) the present. Where presenting cannot keep up with the game's clock the
    // shell runs frames it does not show; they still draw their scene, since drawing the
    // character takes numbers from the random sequence that throwing shares.
    void RunFrame(bool show = true);
    void ScrollAtEdges();
    // Updates every actor in slot order and frees those that answer false.
    void UpdateActors();
    void DrawScene(bool drawCursor, bool show);
    void ShowFrame();
    void DrawCursor();
    void SetViewRect(const RECT& rect) { ViewRect = rect; }
    // Called by the shell after every successful display Setup: the bytes per pixel and the
    // pixel layout may have changed, so DrawImage is bound again and every archive image is
    // converted from its stored pixels into the layout of the new display.
    void DisplayChanged();

    // Reading the data files again while the world runs, after a save. Each reads into a new
    // object and takes it only whole: a file that is missing, cut short or otherwise damaged
    // gets one line on stderr and the world keeps what it had (false).
    // The map: the character keeps its place where it can still stand there, else it goes
    // to the nearest cell where it can (PlaceCharacter).
    bool ReloadMap();
    // The archive's image slots, in the display's pixel layout as at the start.
    bool ReloadArchive();
    // The ice ball's texture, keeping the blend and intensity the world and actors set.
    bool ReloadEffect();
    // Leaves the character where it is when the map lets it stand there; else moves it, and
    // the view with it, to the standable cell nearest to it (by cells, then by pixels), and
    // stands it. False when no cell of the map can be stood on.
    bool PlaceCharacter();

    // The image in object slot ImageObjectSlot(group, index); nothing for an empty slot or
    // for a slot that belongs to the actors.
    TTileData* GetImage(std::uint8_t group, std::uint8_t index) const;
    // The lowest empty actor slot, or -1.
    std::int32_t FindFreeActor() const;
    // A new TSprite in the lowest empty actor slot; false when all are taken.
    bool SpawnSprite(std::int32_t x, std::int32_t y, float velocityX, float velocityY, float accelX, float accelY,
                     std::uint8_t kind, std::int32_t image, std::int32_t life);
    // Reads the archive `name` (".Dat" appended when it has no full stop) from the
    // executable's folder into slots (base + k) mod 256, pixels kept as stored when the
    // display is 5-6-5 and converted to 5-5-5 otherwise. False when the file cannot be
    // opened; a short file raises EInOutError.
    bool LoadArchive(const std::string& name, std::int32_t first, std::uint8_t base, std::int32_t count);
    // Frees the images in slots first..last (nothing when last < first).
    void FreeImages(std::uint8_t first, std::uint8_t last);

    // Clipped blits to the back buffer.
    // Draws an archive image block with its top-left pixel at screen (x, y); nothing for null.
    void DrawImage(std::int32_t x, std::int32_t y, const TTileData* block) { (this->*DrawImageRoutine)(x, y, block); }
    void DrawImage16(std::int32_t x, std::int32_t y, const TTileData* block);
    void DrawImage32(std::int32_t x, std::int32_t y, const TTileData* block);
    // Turns an anchor (placed false: middle of the bottom edge) into a top-left point and
    // clips the rectangle to ViewRect; a rectangle wholly outside comes out empty or inverted.
    void ClipToView(std::int32_t& x, std::int32_t& y, RECT& rect, bool placed) const;
    void DrawSurface(std::int32_t x, std::int32_t y, IDirectDrawSurface7* surface, const RECT& rect, bool placed);
    // Draws catalogue entry `index`; nothing for an index outside the catalogue.
    void DrawTile(std::int32_t x, std::int32_t y, std::int32_t index, bool placed);
    // Copies the background picture over the whole back buffer.
    void DrawBackground();

    // Projection between cells and world pixels (map width M; 0 without a map).
    std::int32_t CellX(std::int32_t column, std::int32_t row) const;
    std::int32_t CellY(std::int32_t column, std::int32_t row) const;
    // Coarse inverse of CellX/CellY, exact on reference points only.
    std::int32_t ColumnAt(std::int32_t x, std::int32_t y) const;
    std::int32_t RowAt(std::int32_t x, std::int32_t y) const;
    // The cell whose level-0 ground diamond holds the world point.
    void CellAt(std::int32_t x, std::int32_t y, std::int32_t& column, std::int32_t& row) const;
    // Paints the frame for the view origin (vx, vy): background, cells back to front, each
    // actor after its row.
    void DrawMap(std::int32_t vx, std::int32_t vy);

    std::unique_ptr<TMap> Map;
    TImageSlots Images;
    TActorSlots Actors;
    TEffectSlots Effects;
    RECT ViewRect{};
    TDrawImageRoutine DrawImageRoutine = &TMainSystem::DrawImage16;

  private:
    std::int32_t MapWidth() const;
    void BindDrawImage();
    void DrawActorsOfRow(std::int64_t ox, std::int64_t oy, std::int32_t sy);
};
