// The world system's life and frame cycle: building and releasing the world, the actor pass,
// the scene inside the 3D scene bracket, and the present.
#include "world/OvMain.h"

#include "actors/OvPerson.h"
#include "actors/Sprite.h"
#include "app/ShellGlobals.h"
#include "catalogue/DataFiles.h"
#include "display/DisplaySettings.h"
#include "display/GxDirectDraw.h"
#include "effects3d/UGxDx3D.h"
#include "platform/diagnostics.h"
#include "world/StartPoint.h"

std::int32_t ViewX = kViewStartX;
std::int32_t ViewY = kViewStartY;
POINT CursorPos{};
std::int32_t PlayerSlot = 0;

namespace {

constexpr std::int32_t kScrollStepX = 16;
constexpr std::int32_t kScrollStepY = 6;
constexpr std::int32_t kCharacterImageSet = 3;

// The view is unbounded; at the ends of 32 bits it wraps round instead of overflowing.
std::int32_t Scrolled(std::int32_t view, std::int32_t step)
{
    return std::int32_t(std::uint32_t(view) + std::uint32_t(step));
}

} // namespace

TMainSystem::TMainSystem()
{
    InitWorld();
}

TMainSystem::~TMainSystem()
{
    ReleaseWorld();
}

void TMainSystem::InitWorld()
{
    SetViewRect({0, 0, kScreenWidth, kScreenHeight});
    Map = std::make_unique<TMap>();
    // A missing map leaves it empty; the world runs on without ground.
    Map->Load(data_files::kMap);
    if (PlayerSlot >= 0 && PlayerSlot < kActorSlotCount)
        Actors[std::size_t(PlayerSlot)] =
            std::make_unique<TPerson>(PlayerSlot, kCharacterImageSet, kCharacterStart.x, kCharacterStart.y);
    // A missing archive leaves every image slot empty; the world runs without images.
    LoadArchive(data_files::kArchive, 1, 0, kImageSlotCount);
    // The footprint comes with the archive's shadow, so the start is chosen only now.
    PlaceAtStart();
    BindDrawImage();
    for (std::unique_ptr<TEffectTexture>& effect : Effects)
        effect.reset();
    if (Effects3D) {
        Effects[kIceBallEffect] = Effects3D->LoadEffect(data_files::kIceBall);
        if (TEffectTexture* iceBall = Effects[kIceBallEffect].get()) {
            iceBall->DestBlend = kIceBallDestBlend;
            iceBall->Intensity = kIceBallIntensity;
        }
    }
}

namespace {

std::string PointText(POINT p)
{
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "(" + a temporary.
    std::string text = "(";
    text.append(std::to_string(p.x)).append(", ").append(std::to_string(p.y)).append(")");
    return text;
}

} // namespace

void TMainSystem::PlaceAtStart()
{
    const start_point::TStart start = start_point::ChooseStart(*Map, start_point::FootprintOf(GetImage(0, 255)));
    const std::optional<POINT>& asked = Map->Start();
    if (asked && start.From == start_point::TStartFrom::NearMapStart)
        platform::ReportProblem(Map->Name() + ": the character cannot stand at the map's start " + PointText(*asked) +
                                "; it starts at " + PointText(start.Character) + ", the nearest cell it can");
    else if (asked && !start_point::IsOnMap(*Map, *asked))
        platform::ReportProblem(Map->Name() + ": the map's start " + PointText(*asked) +
                                " is off the map and is not used; the character starts at " +
                                PointText(start.Character));
    if (PlayerSlot >= 0 && PlayerSlot < kActorSlotCount)
        if (TMirage* character = Actors[std::size_t(PlayerSlot)].get())
            character->SetPosition(start.Character.x, start.Character.y);
    const POINT view = start_point::StartView(start.Character);
    ViewX = view.x;
    ViewY = view.y;
}

void TMainSystem::ReleaseWorld()
{
    for (std::unique_ptr<TEffectTexture>& effect : Effects) {
        if (effect)
            TGxDirect3D::FreeEffect(std::move(effect));
        effect.reset();
    }
    FreeImages(0, kImageSlotCount - 1);
    for (std::unique_ptr<TMirage>& actor : Actors)
        actor.reset();
    if (Map)
        Map->Release();
    Map.reset();
}

void TMainSystem::RunFrame(bool show)
{
    ScrollAtEdges();
    UpdateActors();
    IDirect3DDevice7* device = Effects3D ? Effects3D->Device.Get() : nullptr;
    // The bracket's results are not looked at: a scene that would not begin only loses the
    // effect quads, and the 2D blits go on.
    if (device)
        device->BeginScene();
    DrawScene(true, false);
    if (device)
        device->EndScene();
    if (show)
        ShowFrame();
}

void TMainSystem::ScrollAtEdges()
{
    if (CursorPos.x <= 0)
        ViewX = Scrolled(ViewX, -kScrollStepX);
    if (CursorPos.x >= kScreenWidth - 1)
        ViewX = Scrolled(ViewX, kScrollStepX);
    if (CursorPos.y <= 0)
        ViewY = Scrolled(ViewY, -kScrollStepY);
    if (CursorPos.y >= kScreenHeight - 1)
        ViewY = Scrolled(ViewY, kScrollStepY);
}

void TMainSystem::UpdateActors()
{
    // Each slot is read when the pass reaches it: a sprite spawned into a higher slot by an
    // earlier actor's Update is updated in this same pass.
    for (std::int32_t i = 0; i < kActorSlotCount; ++i) {
        std::unique_ptr<TMirage>& slot = Actors[std::size_t(i)];
        if (slot && !slot->Update(i == PlayerSlot))
            slot.reset();
    }
}

void TMainSystem::DrawScene(bool drawCursor, bool show)
{
    DrawMap(ViewX, ViewY);
    if (drawCursor)
        DrawCursor();
    if (show)
        ShowFrame();
}

void TMainSystem::ShowFrame()
{
    if (!Display)
        return;
    if (DisplaySettings.FullScreen || !Basic) {
        Display->Present(ViewRect);
    } else {
        // The client area on the screen, by the window's fixed border sizes.
        const POINT form = BasicPosition();
        const POINT origin{form.x + 4, form.y + 24};
        Display->Present({origin.x, origin.y, origin.x + kScreenWidth, origin.y + kScreenHeight});
    }
}

std::int32_t TMainSystem::FindFreeActor() const
{
    for (std::int32_t i = 0; i < kActorSlotCount; ++i) {
        if (!Actors[std::size_t(i)])
            return i;
    }
    return -1;
}

bool TMainSystem::SpawnSprite(std::int32_t x, std::int32_t y, float velocityX, float velocityY, float accelX,
                              float accelY, std::uint8_t kind, std::int32_t image, std::int32_t life)
{
    const std::int32_t slot = FindFreeActor();
    if (slot < 0)
        return false;
    Actors[std::size_t(slot)] =
        std::make_unique<TSprite>(slot, x, y, velocityX, velocityY, accelX, accelY, kind, image, life);
    return true;
}
