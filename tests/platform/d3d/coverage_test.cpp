// Which pixels a quad covers: clipping to the target and viewport, and the fill rule that
// makes the two triangles of a strip meet without overlap or seam.
#include "platform/d3d/d3d_test_support.h"

#include <random>

namespace d3d_test {
namespace {

// Additive drawing of texel value 1 (17 after widening) onto black: a pixel drawn once
// reads 17, twice 34.
constexpr std::uint32_t kOnce = 0x111111;

class CoverageTest : public D3DTest {
  protected:
    void SetUp() override
    {
        D3DTest::SetUp();
        MakeDevice(kW, kH, PixelLayout::Xrgb8888());
        FillTarget(0);
        texture_ = MakeTexture(4, 4);
        FillTexture(texture_.Get(), 0xF111);
        SetEngineStates(D3DBLEND_ONE, D3DBLEND_ONE);
        device->SetTexture(0, texture_.Get());
    }

    // How often each pixel was drawn.
    std::vector<int> Draws()
    {
        std::vector<int> counts;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t p = ddraw_test::Raw(target.Get(), x, y);
                EXPECT_EQ(p % kOnce, 0u) << x << "," << y << " reads " << std::hex << p;
                counts.push_back(int(p / kOnce));
            }
        return counts;
    }

    static constexpr int kW = 24, kH = 20;
    ComPtr<IDirectDrawSurface7> texture_;
};

struct ClipCase {
    const char* name;
    float left, top, right, bottom;
    RECT covered; // the pixels drawn, inside the 24 x 20 target
};

class ClipTest : public CoverageTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTest, OnlyThePartInsideIsDrawnAndOnlyOnce)
{
    const ClipCase& c = GetParam();
    ASSERT_EQ(DrawStrip(QuadStrip(c.left, c.top, c.right, c.bottom, 0xFFFFFFFF)), D3D_OK);
    const auto draws = Draws();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside =
                x >= c.covered.left && x < c.covered.right && y >= c.covered.top && y < c.covered.bottom;
            EXPECT_EQ(draws[std::size_t(y * kW + x)], inside ? 1 : 0) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Quads, ClipTest,
                         // Centres on a left or top edge are drawn, on a right or bottom edge not.
                         ::testing::Values(ClipCase{"Inside", 3, 2, 13, 9, {3, 2, 13, 9}},
                                           ClipCase{"Left", -30, 4, 5, 10, {0, 4, 5, 10}},
                                           ClipCase{"Top", 4, -64, 10, 3, {4, 0, 10, 3}},
                                           ClipCase{"Right", 20, 4, 84, 10, {20, 4, 24, 10}},
                                           ClipCase{"Bottom", 4, 15, 10, 79, {4, 15, 10, 20}},
                                           ClipCase{"AllSides", -7, -9, 40, 33, {0, 0, 24, 20}},
                                           ClipCase{"WhollyLeft", -70, 2, -6, 9, {0, 0, 0, 0}},
                                           ClipCase{"WhollyBelow", 2, 20, 9, 64, {0, 0, 0, 0}},
                                           ClipCase{"HalfPixels", 2.5f, 1.5f, 6.5f, 4.5f, {2, 1, 6, 4}},
                                           ClipCase{"Empty", 5, 5, 5, 9, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverageTest, ViewportClipsLikeTheTargetEdge)
{
    D3DVIEWPORT7 vp;
    vp.dwX = 4;
    vp.dwY = 3;
    vp.dwWidth = 10;
    vp.dwHeight = 6;
    vp.dvMaxZ = 1;
    ASSERT_EQ(device->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(DrawStrip(QuadStrip(-5, -5, 30, 30, 0xFFFFFFFF)), D3D_OK);
    const auto draws = Draws();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(draws[std::size_t(y * kW + x)], (x >= 4 && x < 14 && y >= 3 && y < 9) ? 1 : 0) << x << "," << y;
}

TEST_F(CoverageTest, QuadsAtRandomSubpixelCornersTileWithoutOverlapOrSeam)
{
    // Parallelograms in pieces: four quads sharing a middle point and their edges cover
    // the whole parallelogram exactly once between them. Corners lie on the 1/8 pixel
    // grid so the midpoints are exact and the pieces' outline is the whole's.
    std::mt19937 rng(7);
    auto grid = [&](int lo, int hi) { return float(std::uniform_int_distribution<int>(lo * 8, hi * 8)(rng)) / 8; };
    for (int round = 0; round < 60; ++round) {
        FillTarget(0);
        const float ox = grid(-6, 20), oy = grid(-6, 14);
        const float ax = grid(1, 20), ay = grid(-4, 4);
        const float bx = grid(-4, 4), by = grid(1, 16);
        auto vertex = [&](float i, float j) {
            D3DTLVERTEX v;
            v.sx = ox + ax * i + bx * j;
            v.sy = oy + ay * i + by * j;
            v.rhw = 1;
            v.color = 0xFFFFFFFF;
            v.tu = i;
            v.tv = j;
            return v;
        };
        const float m = 0.5f;
        ASSERT_EQ(DrawStrip({vertex(0, 0), vertex(m, 0), vertex(0, m), vertex(m, m)}), D3D_OK);
        ASSERT_EQ(DrawStrip({vertex(m, 0), vertex(1, 0), vertex(m, m), vertex(1, m)}), D3D_OK);
        ASSERT_EQ(DrawStrip({vertex(0, m), vertex(m, m), vertex(0, 1), vertex(m, 1)}), D3D_OK);
        ASSERT_EQ(DrawStrip({vertex(m, m), vertex(1, m), vertex(m, 1), vertex(1, 1)}), D3D_OK);
        const auto pieces = Draws();
        FillTarget(0);
        ASSERT_EQ(DrawStrip({vertex(0, 0), vertex(1, 0), vertex(0, 1), vertex(1, 1)}), D3D_OK);
        const auto whole = Draws();
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_LE(whole[i], 1) << "round " << round << " pixel " << i;
            EXPECT_EQ(pieces[i], whole[i]) << "round " << round << " pixel " << i;
        }
    }
}

TEST_F(CoverageTest, StripDiagonalIsDrawnOnceAndLeavesNoGap)
{
    // Square and steep quads, whose diagonal passes exactly through pixel centres or
    // between them.
    const float boxes[][4] = {{0, 0, 20, 20}, {1, 1, 9, 17}, {2.5f, 0, 13.5f, 11}, {0, 3, 24, 5}};
    for (const auto& b : boxes) {
        FillTarget(0);
        ASSERT_EQ(DrawStrip(QuadStrip(b[0], b[1], b[2], b[3], 0xFFFFFFFF)), D3D_OK);
        const auto draws = Draws();
        long total = 0;
        for (int d : draws) {
            EXPECT_LE(d, 1);
            total += d;
        }
        const long expected = long(std::lround(b[2] - b[0])) * long(std::lround(b[3] - b[1]));
        EXPECT_EQ(total, expected) << b[0] << "," << b[1] << " - " << b[2] << "," << b[3];
    }
}

TEST_F(CoverageTest, FarAwayAndBrokenVerticesDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(DrawStrip(QuadStrip(nan, 0, 10, 10, 0xFFFFFFFF)), D3D_OK);
    ASSERT_EQ(DrawStrip(QuadStrip(-3e7f, 0, 3e7f, 10, 0xFFFFFFFF)), D3D_OK);
    for (int d : Draws())
        EXPECT_EQ(d, 0);
}

} // namespace
} // namespace d3d_test
