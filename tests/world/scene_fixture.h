// A world over a headless display with fixture sheets: tiles painted in flat colours, a
// small map, test actors, and the back buffer read back.
#pragma once

#include "actors/Mirage.h"
#include "app/MainUnit.h"
#include "catalogue/TileCatalogue.h"
#include "map/map_bytes.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/pixel_layout.h"
#include "platform/win/forms.h"
#include "support/surface_probe.h"
#include "world/OvMain.h"
#include "world/rect_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace scene {

// The pixels of a surface while it is locked.
class LockedPixels {
  public:
    explicit LockedPixels(IDirectDrawSurface7* surface) : surface_(surface)
    {
        DDSURFACEDESC2 desc{};
        ok_ = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK;
        if (ok_)
            view_ = {static_cast<std::uint8_t*>(desc.lpSurface),
                     int(desc.dwWidth),
                     int(desc.dwHeight),
                     desc.lPitch,
                     probe::LayoutOf(desc.ddpfPixelFormat),
                     nullptr};
    }
    ~LockedPixels()
    {
        if (ok_)
            surface_->Unlock(nullptr);
    }
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    bool Ok() const { return ok_; }
    const platform::PixelView& View() const { return view_; }

  private:
    IDirectDrawSurface7* surface_;
    platform::PixelView view_{};
    bool ok_ = false;
};

// Colours that every display layout of the tests holds exactly.
inline constexpr std::uint32_t kBackground = 0x000084;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kYellow = 0xFFFF00;
inline constexpr std::uint32_t kCyan = 0x00FFFF;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;

inline void PaintRect(IDirectDrawSurface7* surface, const RECT& r, std::uint32_t rgb)
{
    LockedPixels px(surface);
    ASSERT_TRUE(px.Ok());
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            platform::WriteRgb(px.View(), x, y, rgb);
}

// The smallest rectangle holding every pixel of colour rgb; empty (all 0) when none has it.
inline RECT BoxOf(IDirectDrawSurface7* surface, std::uint32_t rgb)
{
    LockedPixels px(surface);
    RECT box{0, 0, 0, 0};
    if (!px.Ok())
        return box;
    const std::uint32_t raw = platform::RgbToRaw(px.View().layout, nullptr, rgb);
    bool found = false;
    for (int y = 0; y < px.View().height; ++y)
        for (int x = 0; x < px.View().width; ++x) {
            if (platform::ReadRaw(px.View(), x, y) != raw)
                continue;
            if (!found)
                box = {x, y, x + 1, y + 1};
            box = {std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                   std::max<int>(box.bottom, y + 1)};
            found = true;
        }
    return box;
}

// An actor whose behaviour the test gives.
class TTestActor : public TMirage {
  public:
    TTestActor(std::int32_t x, std::int32_t y, std::int32_t life = 0) : TMirage(0, x, y, 2, 0, life) {}
    void Draw(std::int32_t offsetX, std::int32_t offsetY, bool flag) override
    {
        if (OnDraw)
            OnDraw(offsetX, offsetY, flag);
    }
    bool Update(bool isPlayer) override { return OnUpdate ? OnUpdate(isPlayer) : TMirage::Update(isPlayer); }
    void Advance() override {}
    bool MoveBy(float, float) override { return false; }

    std::function<void(std::int32_t, std::int32_t, bool)> OnDraw;
    std::function<bool(bool)> OnUpdate;
};

// A full-screen display of the given bytes per pixel, the world built over it, its actors
// removed, and every sheet and the background cleared to a known state.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        StartDisplay(2);
    }
    void TearDown() override
    {
        world.reset();
        if (Display)
            Display->ReleaseSurfaces();
        Display.reset();
        form.reset();
        platform::ddraw_testing::ResetTestHooks();
        ViewX = 1600;
        ViewY = 1400;
        CursorPos = {0, 0};
    }

    static TDisplaySettings Settings(bool fullScreen, int bytesPerPixel)
    {
        TDisplaySettings s = DefaultDisplaySettings();
        s.FullScreen = fullScreen;
        s.BytesPerPixel = bytesPerPixel;
        return s;
    }

    // Test hooks set before this call shape the display's formats.
    void StartDisplay(int bytesPerPixel, bool fullScreen = true)
    {
        ASSERT_FALSE(Display) << "another test left the display behind";
        form = std::make_unique<TForm>();
        Display = std::make_unique<TGxDirectDraw>(form->Handle(), false);
        ASSERT_TRUE(Display->Setup(Settings(fullScreen, bytesPerPixel))) << Display->ErrorText;
        world = std::make_unique<TMainSystem>();
        for (auto& actor : world->Actors)
            actor.reset();
        ClearPictures();
    }

    // Sheets all colour key (nothing shows), background one flat colour.
    void ClearPictures()
    {
        for (int sheet = 1; sheet <= TGxDirectDraw::kMaxSheets; ++sheet)
            probe::Fill(Display->Sheets[std::size_t(sheet)].Get(), 0);
        PaintRect(Display->Aux[1].Get(), {0, 0, 640, 480}, kBackground);
    }

    // Catalogue entry `tile` shows as a flat rectangle of colour rgb.
    void PaintTile(int tile, std::uint32_t rgb)
    {
        const TTileEntry& entry = TileCatalogue[std::size_t(tile)];
        PaintRect(Display->Sheets[std::size_t(entry.Sheet)].Get(), entry.Source, rgb);
    }

    // A map of width x height cells, all tile 0 (which the cleared sheets leave transparent).
    void UseMap(std::int32_t width, std::int32_t height)
    {
        world->Map = std::make_unique<TMap>();
        mapfixture::LoadBytes(*world->Map,
                              mapfixture::EncodeMap(width, height, std::vector<TMapCell>(std::size_t(width * height))));
    }

    RECT BoxOnScreen(std::uint32_t rgb) { return BoxOf(Display->BackBuffer.Get(), rgb); }
    std::uint32_t ScreenPixel(int x, int y) { return probe::Rgb(Display->BackBuffer.Get(), x, y); }

    TTestActor& AddActor(int slot, std::int32_t x, std::int32_t y, std::int32_t life = 0)
    {
        auto actor = std::make_unique<TTestActor>(x, y, life);
        TTestActor& ref = *actor;
        world->Actors[std::size_t(slot)] = std::move(actor);
        return ref;
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<TMainSystem> world;
};

} // namespace scene
