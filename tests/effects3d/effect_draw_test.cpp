// Drawing effect quads: drawn size, clipping, intensity, blend factors and retargeting.
#include "effects_fixture.h"
#include "support/surface_probe.h"

namespace hooks3d = platform::d3d_testing;

namespace {

// Most tests here draw a solid white quad on a back buffer filled with one known raw value, then
// compare the box of changed pixels with the expected one. DrawOn fills, opens a scene, draws and
// closes the scene; ChangedBox locks the surface and scans it against the same raw value. Start()
// has to run before LoadPicture, and both before DrawOn, since they work on the fixture's
// `effects` and `display`. Tests alter the effect's scale, intensity and blend factors between
// draws, so one loaded texture serves many cases.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive; empty when equal
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets a failed comparison print the corners; it must stay in Box's namespace for the test library
// to find it.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

// The smallest box around every pixel that is not `background`.
Box ChangedBox(IDirectDrawSurface7* surface, std::uint32_t background)
{
    DDSURFACEDESC2 desc{};
    surface->GetSurfaceDesc(&desc);
    // Starts inside out, so that the first changed pixel sets all four edges. On 800 x 600 the box
    // begins as 800, 600, 0, 0, and a pixel at 100, 100 makes it 100, 100, 101, 101.
    Box box{int(desc.dwWidth), int(desc.dwHeight), 0, 0};
    DDSURFACEDESC2 locked{};
    if (surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) != DD_OK)
        return {};
    // The view points into the locked memory, so it may be used only until Unlock. It takes the
    // pitch because a row can be longer than its pixels.
    const platform::PixelView view{static_cast<std::uint8_t*>(locked.lpSurface),
                                   int(locked.dwWidth),
                                   int(locked.dwHeight),
                                   locked.lPitch,
                                   probe::LayoutOf(locked.ddpfPixelFormat),
                                   nullptr};
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            if (platform::ReadRaw(view, x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // One past the pixel, as right and bottom are exclusive: a last changed column of
                // 132 gives 133.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    surface->Unlock(nullptr);
    // Any changed pixel makes right at least 1, so 0 means none was found. The inside-out start
    // value must not escape, as it would not equal an empty Box.
    return box.right == 0 ? Box{} : box;
}

class EffectDrawTest : public EffectsTest {
  protected:
    // Clears the back buffer to `raw` and draws one quad inside a scene.
    HRESULT DrawOn(std::uint32_t raw, int x, int y, const TEffectTexture& effect)
    {
        // `raw` is in the surface's own pixel format, and the same value has to go to ChangedBox
        // as the background.
        probe::Fill(display->BackBuffer.Get(), raw);
        effects->Device->BeginScene();
        // The result is kept rather than returned at once, so that the scene is closed whatever
        // the draw answers.
        const HRESULT result = effects->DrawEffect(x, y, effect);
        effects->Device->EndScene();
        return result;
    }
};

TEST_F(EffectDrawTest, ScaleSetsTheDrawnSizeIn256thsOfTheTexture)
{
    struct Case {
        std::uint32_t scale;
        Box drawn;
    };
    // The corner stays at 100, 100 and each side is the texture's side * scale / 256, truncated.
    // At 64, 33 gives 8 and 9 gives 2, so the box ends at 108, 102. At 0 nothing is drawn, yet the
    // draw still answers D3D_OK.
    const Case cases[] = {
        {256, {100, 100, 133, 109}}, // the texture's own size
        {128, {100, 100, 116, 104}}, // half, truncated: 33 -> 16, 9 -> 4
        {512, {100, 100, 166, 118}}, {64, {100, 100, 108, 102}}, {0, {}},
    };
    Start();
    auto effect = LoadPicture(SolidPicture(33, 9, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    for (const Case& c : cases) {
        effect->Scale = c.scale;
        EXPECT_EQ(DrawOn(0, 100, 100, *effect), D3D_OK);
        EXPECT_EQ(ChangedBox(display->BackBuffer.Get(), 0), c.drawn) << "scale " << c.scale;
    }
}

TEST_F(EffectDrawTest, RoundedUpTextureIsDrawnAtItsOwnSize)
{
    // Has to be set before the picture is loaded, because the texture's size depends on it: 30
    // becomes 32.
    hooks3d::SetTextureCaps(D3DPTEXTURECAPS_POW2);
    Start();
    auto effect = LoadPicture(SolidPicture(30, 30, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(DrawOn(0, 10, 20, *effect), D3D_OK);
    // The quad covers 32 x 32; the two unwritten texel rows and columns may show or not, but
    // nothing lands beyond the quad and the bitmap's own area is drawn.
    const Box box = ChangedBox(display->BackBuffer.Get(), 0);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    // The bitmap's 30 columns would end at 40. Anything from 38 to 42 is accepted, 42 being the
    // edge of the quad.
    EXPECT_GE(box.right, 10 + 28);
    EXPECT_LE(box.right, 10 + 32);
    EXPECT_LE(box.bottom, 20 + 32);
}

TEST_F(EffectDrawTest, QuadsPartlyOffTheBackBufferDrawTheirInsidePart)
{
    struct Case {
        int x, y;
        Box drawn;
    };
    // The quad is 20 x 20 on an 800 x 600 buffer. At x = -10 it spans -10 to 10 and leaves columns
    // 0 to 9; at y = -20 its exclusive bottom edge is exactly 0, so no row is left.
    const Case cases[] = {
        {-10, 50, {0, 50, 10, 70}},
        {790, 50, {790, 50, 800, 70}},
        {50, -15, {50, 0, 70, 5}},
        {50, 590, {50, 590, 70, 600}},
        {-5, -5, {0, 0, 15, 15}},
        {795, 595, {795, 595, 800, 600}},
        {900, 50, {}},
        {50, -20, {}},
        {-100000, -100000, {}},
    };
    Start();
    auto effect = LoadPicture(SolidPicture(20, 20, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    for (const Case& c : cases) {
        // A quad wholly outside is no error: the draw answers D3D_OK and changes nothing.
        EXPECT_EQ(DrawOn(0, c.x, c.y, *effect), D3D_OK) << c.x << ", " << c.y;
        EXPECT_EQ(ChangedBox(display->BackBuffer.Get(), 0), c.drawn) << c.x << ", " << c.y;
    }
}

TEST_F(EffectDrawTest, IntensityZeroIsInvisibleAddedAndDarkensBlended)
{
    Start();
    auto effect = LoadPicture(SolidPicture(16, 16, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    // A middle value can get both lighter and darker, so either change would show.
    const std::uint32_t grey = 0x8410; // 5-6-5 mid grey
    effect->Intensity = 0;

    // Intensity 0 makes the source colour black; with a destination factor of ONE the result is 0
    // + grey, the background unchanged.
    effect->DestBlend = D3DBLEND_ONE;
    DrawOn(grey, 40, 40, *effect);
    EXPECT_EQ(ChangedBox(display->BackBuffer.Get(), grey), Box{});

    // Alpha comes from the texture alone, so a white texel stays fully opaque at intensity 0. The
    // destination factor is then 1 - 1 = 0, and black plus nothing leaves black over the whole
    // quad.
    effect->DestBlend = D3DBLEND_INVSRCALPHA;
    DrawOn(grey, 40, 40, *effect);
    EXPECT_EQ(ChangedBox(display->BackBuffer.Get(), grey), (Box{40, 40, 56, 56}));
    EXPECT_EQ(probe::Rgb(display->BackBuffer.Get(), 48, 48), 0x000000u);
}

TEST_F(EffectDrawTest, IntensityScalesTheAddedLight)
{
    Start();
    auto effect = LoadPicture(SolidPicture(16, 16, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    effect->DestBlend = D3DBLEND_ONE;
    for (int intensity : {255, 150, 64}) {
        effect->Intensity = intensity;
        DrawOn(0, 0, 0, *effect);
        const std::uint32_t rgb = probe::Rgb(display->BackBuffer.Get(), 8, 8);
        // Green is read because 5-6-5 gives it the most bits, six. Its steps are about 4 apart,
        // which the tolerance of 6 covers.
        EXPECT_NEAR(int(rgb >> 8 & 0xFF), intensity, 6) << "intensity " << intensity;
    }
}

TEST_F(EffectDrawTest, OnlyTheLowByteOfEachBlendFactorReachesTheDevice)
{
    Start();
    auto effect = LoadPicture(SolidPicture(4, 4, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    // 0x1200 with SRCALPHA (5) makes 0x1205, of which only the 5 may reach the device.
    effect->SrcBlend = 0x1200 | D3DBLEND_SRCALPHA;
    effect->DestBlend = 0xAB00 | D3DBLEND_ONE;
    DrawOn(0, 0, 0, *effect);
    DWORD src = 0, dest = 0;
    // Set-up leaves both factors at ONE, so reading SRCALPHA here shows that the draw set it.
    effects->Device->GetRenderState(D3DRENDERSTATE_SRCBLEND, &src);
    effects->Device->GetRenderState(D3DRENDERSTATE_DESTBLEND, &dest);
    EXPECT_EQ(src, DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(dest, DWORD(D3DBLEND_ONE));
    ComPtr<IDirectDrawSurface7> bound;
    effects->Device->GetTexture(0, bound.ReleaseAndGetAddressOf());
    EXPECT_EQ(bound.Get(), effect->Texture.Get());
}

TEST_F(EffectDrawTest, QuadIsAStripOverTheRectangleWithTheGreyDiffuse)
{
    D3DTLVERTEX v[4];
    // BuildQuad is static and needs no device. The left edge of -3 must come through as it is:
    // building the quad does no clipping.
    TGxDirect3D::BuildQuad(v, RECT{-3, 5, 29, 37}, 150);
    // Columns are x, y, u, v. The order top left, top right, bottom left, bottom right is what a
    // triangle strip needs to cover the rectangle with two triangles.
    const float expected[4][4] = {{-3, 5, 0, 0}, {29, 5, 1, 0}, {-3, 37, 0, 1}, {29, 37, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].sx, expected[i][0]) << i;
        EXPECT_EQ(v[i].sy, expected[i][1]) << i;
        EXPECT_EQ(v[i].tu, expected[i][2]) << i;
        EXPECT_EQ(v[i].tv, expected[i][3]) << i;
        EXPECT_EQ(v[i].sz, 0.0f) << i;
        EXPECT_EQ(v[i].rhw, 1.0f) << i;
        // Intensity 150 is 0x96, repeated in all four bytes, alpha included.
        EXPECT_EQ(v[i].color, 0x96969696u) << i;
        EXPECT_EQ(v[i].specular, 0u) << i;
    }
}

// After Alt+Enter the display has a new back buffer; the shell retargets the device and the
// effect textures made before keep drawing into whichever back buffer is current.
TEST_F(EffectDrawTest, AfterEveryToggleQuadsLandInTheCurrentBackBuffer)
{
    form->SetBounds(0, 0, 800 + TForm::kBorderWidth, 600 + TForm::kBorderHeight); // window client 800 x 600
    TGxDirect3D& device = Start(true);
    auto effect = LoadPicture(SolidPicture(16, 16, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    bool fullScreen = true;
    for (int toggle = 0; toggle < 4; ++toggle) {
        SCOPED_TRACE(testing::Message() << "after toggle " << toggle + 1);
        // The device still holds the old back buffer at this point. Retarget can come only after
        // Setup has made the new one, and has to come before the next draw.
        display->ReleaseSurfaces();
        fullScreen = !fullScreen;
        ASSERT_TRUE(display->Setup(Settings(fullScreen))) << display->ErrorText;
        ASSERT_TRUE(device.Retarget(display->BackBuffer.Get()));
        EXPECT_EQ(device.BackBuffer.Get(), display->BackBuffer.Get());
        EXPECT_EQ(device.Viewport.dwWidth, 800u);
        EXPECT_EQ(device.Viewport.dwHeight, 600u);

        // The quad moves 20 pixels right on each pass, more than its width of 16, so a picture
        // left from an earlier pass cannot match.
        EXPECT_EQ(DrawOn(0, 300 + toggle * 20, 200, *effect), D3D_OK);
        EXPECT_EQ(ChangedBox(display->BackBuffer.Get(), 0), (Box{300 + toggle * 20, 200, 316 + toggle * 20, 216}));

        // And what the display shows next has it.
        const POINT origin = form->ClientOrigin();
        // Present takes a rectangle in screen coordinates, hence the client origin.
        display->Present(RECT{origin.x, origin.y, origin.x + 800, origin.y + 600});
        auto shown = platform::ddraw_testing::ShownPicture(display->DDObject.Get());
        ASSERT_EQ(shown.width, 800);
        const platform::PixelView view = shown.View();
        // The middle of the quad, 8 pixels in from its corner: 308, 208 on the first pass.
        EXPECT_EQ(platform::RawToRgb(view.layout, nullptr, platform::ReadRaw(view, 308 + toggle * 20, 208)), 0xFFFFFFu);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EffectDrawTest, RetargetWithoutADeviceOnlyKeepsTheSurface)
{
    ASSERT_TRUE(display->Setup(Settings(false)));
    // With the software fallback failing too, the object exists but has no Direct3D device.
    hooks3d::FailCreateDevice(IID_IDirect3DRGBDevice, D3DERR_NOTAVAILABLE);
    TGxDirect3D device(form->Handle(), display->DDObject.Get(), display->BackBuffer.Get());
    ASSERT_FALSE(device.Ready);
    display->ReleaseSurfaces();
    ASSERT_TRUE(display->Setup(Settings(false)));
    // False says that no device was retargeted; the new surface is stored all the same, as the
    // next line checks.
    EXPECT_FALSE(device.Retarget(display->BackBuffer.Get()));
    EXPECT_EQ(device.BackBuffer.Get(), display->BackBuffer.Get());
    EXPECT_FALSE(device.Retarget(nullptr));
}

} // namespace
