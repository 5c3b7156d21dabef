// Texture filtering: bilinear magnification of a 2 x 2 texture, minification, point
// sampling, and the texture stage operations.
#include "platform/d3d/d3d_test_support.h"

#include <limits>

namespace d3d_test {
namespace {

class FilterTest : public D3DTest {
  protected:
    // An A4R4G4B4 texture from rows of texels, drawn over the whole target with blending
    // off and a white diffuse, so the target shows the filtered texture.
    void DrawTexture(const std::vector<std::vector<std::uint32_t>>& texels, int targetW, int targetH)
    {
        MakeDevice(targetW, targetH, PixelLayout::Xrgb8888());
        texture_ = MakeTexture(int(texels[0].size()), int(texels.size()));
        ddraw_test::Load(texture_.Get(), texels);
        SetEngineStates(D3DBLEND_ONE, D3DBLEND_ZERO);
        device->SetTexture(0, texture_.Get());
        ASSERT_EQ(DrawStrip(QuadStrip(0, 0, float(targetW), float(targetH), 0xFFFFFFFF)), D3D_OK);
    }

    // Blue channel of the target at (x, y).
    int Blue(int x, int y) { return int(ddraw_test::Raw(target.Get(), x, y) & 0xFF); }

    ComPtr<IDirectDrawSurface7> texture_;
};

TEST_F(FilterTest, MagnifiedTwoByTwoBlendsNeighboursBilinearly)
{
    // Blue 0 and 15 (0 and 255) in a checker; drawn 4 x 4, each pixel centre falls a
    // quarter or three quarters of a texel from the texel centres.
    DrawTexture({{0xF000, 0xF00F}, {0xF00F, 0xF000}}, 4, 4);
    // Sample positions in texels: -0.25, 0.25, 0.75, 1.25 on each axis; outside the
    // texture they wrap to the opposite edge.
    const double pos[4] = {-0.25, 0.25, 0.75, 1.25};
    auto texel = [](int x, int y) { return ((x + y) & 1) ? 255.0 : 0.0; };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const double sx = pos[x], sy = pos[y];
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            const double expected = (1 - fx) * (1 - fy) * texel(x0, y0) + fx * (1 - fy) * texel(x0 + 1, y0) +
                                    (1 - fx) * fy * texel(x0, y0 + 1) + fx * fy * texel(x0 + 1, y0 + 1);
            EXPECT_NEAR(Blue(x, y), expected, 1.0) << x << "," << y;
        }
    }
    // The centre pixels are three parts one texel, one part the others: 0.625 x 255 etc.
    EXPECT_NEAR(Blue(1, 1), 0.375 * 255, 1.0);
    EXPECT_NEAR(Blue(2, 1), 0.625 * 255, 1.0);
}

TEST_F(FilterTest, OneToOneShowsEachTexelExactly)
{
    std::vector<std::vector<std::uint32_t>> texels(3, std::vector<std::uint32_t>(5));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            texels[std::size_t(y)][std::size_t(x)] = 0xF000u | std::uint32_t((x * 3 + y * 5) % 16);
    DrawTexture(texels, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Blue(x, y), int((x * 3 + y * 5) % 16) * 17) << x << "," << y;
}

TEST_F(FilterTest, MinifiedBilinearAveragesTwoByTwoBlocks)
{
    // 4 x 4 texels onto 2 x 2 pixels: every pixel centre lands between four texels.
    const std::vector<std::vector<std::uint32_t>> texels = {
        {0xF000, 0xF004, 0xF008, 0xF00C},
        {0xF001, 0xF003, 0xF00F, 0xF00F},
        {0xF002, 0xF002, 0xF000, 0xF000},
        {0xF006, 0xF00A, 0xF00B, 0xF001},
    };
    DrawTexture(texels, 2, 2);
    EXPECT_NEAR(Blue(0, 0), (0 + 4 + 1 + 3) * 17 / 4.0, 0.6);
    EXPECT_NEAR(Blue(1, 0), (8 + 12 + 15 + 15) * 17 / 4.0, 0.6);
    EXPECT_NEAR(Blue(0, 1), (2 + 2 + 6 + 10) * 17 / 4.0, 0.6);
    EXPECT_NEAR(Blue(1, 1), (0 + 0 + 11 + 1) * 17 / 4.0, 0.6);
}

TEST_F(FilterTest, PointFilterPicksTheNearestTexel)
{
    MakeDevice(4, 4, PixelLayout::Xrgb8888());
    auto texture = MakeTexture(2, 2);
    ddraw_test::Load(texture.Get(), {{0xF001, 0xF002}, {0xF003, 0xF004}});
    SetEngineStates(D3DBLEND_ONE, D3DBLEND_ZERO);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    device->SetTexture(0, texture.Get());
    ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 4, 4, 0xFFFFFFFF)), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ddraw_test::Raw(target.Get(), x, y) & 0xFF, std::uint32_t(1 + x / 2 + 2 * (y / 2)) * 17);
}

TEST_F(FilterTest, CoordinatesThatAreNotNumbersOrHugeStillSampleTheTexture)
{
    // Every texel is the same, so whatever texel a wild coordinate lands on, the quad shows
    // it; the sanitizer build checks that no step of the span overflows.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float wild[] = {nan, inf, -inf, 1e30f, -1e30f, 3e38f, -3e38f, 1e9f};
    for (DWORD filter : {DWORD(D3DTFG_POINT), DWORD(D3DTFG_LINEAR)}) {
        for (float value : wild) {
            for (int corner = 0; corner < 4; ++corner) {
                SCOPED_TRACE(testing::Message() << "filter " << filter << ", value " << value << ", corner " << corner);
                MakeDevice(8, 8, PixelLayout::Xrgb8888());
                texture_ = MakeTexture(4, 4);
                ddraw_test::Load(texture_.Get(),
                                 std::vector<std::vector<std::uint32_t>>(4, std::vector<std::uint32_t>(4, 0xF00A)));
                SetEngineStates(D3DBLEND_ONE, D3DBLEND_ZERO);
                device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
                device->SetTextureStageState(0, D3DTSS_MINFILTER,
                                             filter == D3DTFG_POINT ? D3DTFN_POINT : D3DTFN_LINEAR);
                device->SetTexture(0, texture_.Get());
                std::vector<D3DTLVERTEX> strip = QuadStrip(0, 0, 8, 8, 0xFFFFFFFF);
                strip[std::size_t(corner)].tu = value;
                strip[std::size_t(3 - corner)].tv = value;
                ASSERT_EQ(DrawStrip(strip), D3D_OK);
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        ASSERT_EQ(Blue(x, y), 0xAA) << x << "," << y;
            }
        }
    }
}

struct StageCase {
    const char* name;
    DWORD colourOp, colourArg1, colourArg2, alphaOp;
    std::uint32_t expected; // texel 0x8C48 (a 136, r 204, g 68, b 136), diffuse 0x80FF4020
};

class StageTest : public D3DTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageTest, OperationChoosesTextureDiffuseOrProduct)
{
    const StageCase& c = GetParam();
    MakeDevice(1, 1, {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000});
    auto texture = MakeTexture(1, 1);
    FillTexture(texture.Get(), 0x8C48);
    SetEngineStates(D3DBLEND_ONE, D3DBLEND_ZERO);
    device->SetTextureStageState(0, D3DTSS_COLOROP, c.colourOp);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, c.colourArg1);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, c.colourArg2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTexture(0, texture.Get());
    ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 1, 1, 0x80FF4020)), D3D_OK);
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 0, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StageTest,
    ::testing::Values(
        // 204 x 255, 68 x 64, 136 x 32 (/255); alpha from the texture
        StageCase{"Modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, 0x88CC1111},
        StageCase{"SelectTexture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, 0x88CC4488},
        StageCase{"SelectDiffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, 0x80FF4020},
        StageCase{"ModulateAlphaToo", D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE, 0x44CC1111},
        StageCase{"Disabled", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, 0x80FF4020}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(D3DTest, GouraudInterpolatesAndFlatTakesTheFirstVertex)
{
    MakeDevice(3, 1, PixelLayout::Xrgb8888());
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    auto strip = QuadStrip(0, 0, 3, 1, 0);
    strip[0].color = strip[2].color = 0xFF000000; // left edge black
    strip[1].color = strip[3].color = 0xFF0000FF; // right edge blue
    ASSERT_EQ(DrawStrip(strip), D3D_OK);
    // Pixel centres at 1/6, 1/2 and 5/6 of the way across.
    EXPECT_NEAR(double(ddraw_test::Raw(target.Get(), 0, 0)), 255.0 / 6, 0.6);
    EXPECT_NEAR(double(ddraw_test::Raw(target.Get(), 1, 0)), 255.0 / 2, 0.6);
    EXPECT_NEAR(double(ddraw_test::Raw(target.Get(), 2, 0)), 255.0 * 5 / 6, 0.6);
    device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    ASSERT_EQ(DrawStrip(strip), D3D_OK);
    // The first triangle (v0, v1, v2) starts at black, the second (v1, v3, v2) at blue.
    for (int x = 0; x < 3; ++x) {
        const std::uint32_t p = ddraw_test::Raw(target.Get(), x, 0);
        EXPECT_TRUE(p == 0 || p == 0xFF) << x;
    }
}

TEST_F(D3DTest, AlphaTestKeepsRejectedPixelsUntouched)
{
    MakeDevice(4, 1, PixelLayout::Rgb565());
    auto texture = MakeTexture(4, 1);
    ddraw_test::Load(texture.Get(), {{0x0FFF, 0x7FFF, 0x8FFF, 0xFFFF}});
    FillTarget(0x1234);
    SetEngineStates(D3DBLEND_ONE, D3DBLEND_ZERO);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0x80);
    device->SetTexture(0, texture.Get());
    ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 4, 1, 0xFFFFFFFF)), D3D_OK);
    // Alphas 0, 119, 136, 255 against >= 128.
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 0, 0), 0x1234u);
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 1, 0), 0x1234u);
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 2, 0), 0xFFFFu);
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 3, 0), 0xFFFFu);
    EXPECT_EQ(platform::d3d_testing::Counters().pixels, 2);
}

} // namespace
} // namespace d3d_test

namespace d3d_test {
namespace {

TEST_F(D3DTest, ChangedTexelsAreSeenByTheNextDraw)
{
    MakeDevice(2, 1, PixelLayout::Xrgb8888());
    auto first = MakeTexture(2, 1);
    auto second = MakeTexture(2, 1);
    ddraw_test::Load(first.Get(), {{0xF00F, 0xF00F}});
    ddraw_test::Load(second.Get(), {{0xF0F0, 0xF0F0}});
    SetEngineStates(D3DBLEND_ONE, D3DBLEND_ZERO);
    auto drawWith = [&](IDirectDrawSurface7* texture) {
        device->SetTexture(0, texture);
        EXPECT_EQ(DrawStrip(QuadStrip(0, 0, 2, 1, 0xFFFFFFFF)), D3D_OK);
        return ddraw_test::Raw(target.Get(), 0, 0);
    };
    EXPECT_EQ(drawWith(first.Get()), 0x0000FFu);
    EXPECT_EQ(drawWith(second.Get()), 0x00FF00u);
    // Written through a lock, as the engine loads textures.
    DDSURFACEDESC2 desc;
    ASSERT_EQ(first->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    static_cast<std::uint16_t*>(desc.lpSurface)[0] = 0xFF00;
    static_cast<std::uint16_t*>(desc.lpSurface)[1] = 0xFF00;
    first->Unlock(nullptr);
    EXPECT_EQ(drawWith(first.Get()), 0xFF0000u);
}

} // namespace
} // namespace d3d_test
