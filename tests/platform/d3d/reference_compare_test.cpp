// The device against the reference rasteriser on random quads, states, textures and
// target formats: every channel within two 8-bit steps, coverage exact.
#include "platform/d3d/d3d_test_support.h"
#include "platform/d3d/reference_rasteriser.h"
#include "support/instruction_sets.h"

#include <bit>
#include <random>

namespace d3d_test {
namespace {

// Tolerance in steps of a 0..255 channel, applied on both sides of the reference value before it
// is narrowed to the target's channel width.
constexpr int kTargetW = 40, kTargetH = 32;
constexpr double kTolerance = 2.0;

using test_support::InstructionSet;

// Every target layout, under every instruction set's span routines.
class ReferenceCompareTest : public D3DTest,
                             public ::testing::WithParamInterface<std::tuple<NamedLayout, InstructionSet>> {
  protected:
    // The base set-up runs first so that the test hooks are already cleared when the processor
    // check is made.
    void SetUp() override
    {
        D3DTest::SetUp();
        ORVO_SKIP_UNLESS_PROCESSOR_HAS(std::get<1>(GetParam()));
    }
    const NamedLayout& Layout() const { return std::get<0>(GetParam()); }

    // Constructed with the fixture, so the instruction set is chosen before SetUp and before the
    // device exists, and it stays chosen until after TearDown.
    test_support::ScopedInstructionSet instructions{std::get<1>(GetParam())};
};

// The randomness is all in the arguments. rhw is the same on every corner, so texture coordinates
// run linearly over the quad with no perspective.
D3DTLVERTEX RandomVertex(float x, float y, float u, float v, D3DCOLOR c)
{
    D3DTLVERTEX t;
    t.sx = x;
    t.sy = y;
    t.rhw = 1;
    t.color = c;
    t.tu = u;
    t.tv = v;
    return t;
}

// Each round sets the same random state twice, once in RefState and once on the device. It takes
// the reference result from the target before the draw, then draws and compares. One device serves
// all rounds, so a state added to RefState must also be set on the device every round, or the last
// round's value leaks in.
TEST_P(ReferenceCompareTest, RandomQuadsMatchWithinTwoSteps)
{
    // The seed depends on the layout and not on the instruction set, so every instruction set
    // meets the same cases for a given layout.
    std::mt19937 rng(1234 + Layout().layout.redMask + Layout().layout.bitsPerPixel);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Texture alpha comes with four bits, none, eight bits and one bit.
    const DDPIXELFORMAT textureFormats[] = {Argb4444Format(), ddraw_test::FormatOf(PixelLayout::Rgb565()),
                                            ddraw_test::FormatOf(kArgb8888.layout),
                                            ddraw_test::FormatOf({16, 0x7C00, 0x03E0, 0x001F, 0x8000})};
    MakeDevice(kTargetW, kTargetH, Layout().layout);
    // Counts written pixels, not channels. The closing check wants more than 3000 over 150 rounds,
    // so a run whose quads all miss the target or are all rejected fails.
    int compared = 0;
    for (int round = 0; round < 150; ++round) {
        // A random texture in a random format.
        const int tw = 1 + pick(12), th = 1 + pick(12);
        auto texture = MakeTexture(tw, th, textureFormats[pick(4)]);
        ddraw_test::FillRandom(texture.Get(), rng);
        // Random target contents matter to blend factors that read the destination, and they make
        // a stray write to an uncovered pixel show up.
        ddraw_test::FillRandom(target.Get(), rng);

        RefState st;
        // D3DBLEND_ZERO is 1, so the eleven picks run from 1 to 11, D3DBLEND_SRCALPHASAT.
        st.source = D3DBLEND(D3DBLEND_ZERO + pick(11));
        st.destination = D3DBLEND(D3DBLEND_ZERO + pick(11));
        st.linearMagnify = pick(4) != 0;
        st.linearMinify = pick(4) != 0;
        st.gouraud = pick(3) != 0;
        st.alphaTest = pick(3) == 0;
        // Covers all eight comparisons, from D3DCMP_NEVER (1) to D3DCMP_ALWAYS (8). With NEVER the
        // whole quad must leave the target alone.
        st.alphaFunc = D3DCMPFUNC(D3DCMP_NEVER + pick(8));
        st.alphaRef = pick(256);
        // Rows must stay in the order of `terms`, since one index picks from both. Alpha uses the
        // same rows, because colour and alpha stages share the D3DTOP and D3DTA values.
        const DWORD colourOps[3][3] = {{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                                       {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                                       {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE}};
        const RefTerm terms[3] = {RefTerm::Product, RefTerm::Texture, RefTerm::Diffuse};
        const int colour = pick(3), alpha = pick(3);
        st.colour = terms[colour];
        st.alpha = terms[alpha];
        device->SetTextureStageState(0, D3DTSS_COLOROP, colourOps[colour][0]);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, colourOps[colour][1]);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, colourOps[colour][2]);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, colourOps[alpha][0]);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, colourOps[alpha][1]);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, colourOps[alpha][2]);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, st.linearMagnify ? D3DTFG_LINEAR : D3DTFG_POINT);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, st.linearMinify ? D3DTFN_LINEAR : D3DTFN_POINT);
        device->SetRenderState(D3DRENDERSTATE_SHADEMODE, st.gouraud ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, st.source);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, st.destination);
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, st.alphaTest);
        device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, st.alphaFunc);
        device->SetRenderState(D3DRENDERSTATE_ALPHAREF, DWORD(st.alphaRef));
        device->SetTexture(0, texture.Get());

        // A parallelogram (its strip's triangles never overlap), often partly outside;
        // texture coordinates inside 0..1 mostly, sometimes wrapping.
        const float ox = real(-20, 50), oy = real(-20, 40);
        // Two edge vectors from the origin corner. Either may point any way, so both windings and
        // very thin quads turn up.
        const float ax = real(-30, 30), ay = real(-30, 30), bx = real(-30, 30), by = real(-30, 30);
        const bool wrap = pick(4) == 0;
        auto tex = [&] { return wrap ? real(-2, 3) : real(0, 1); };
        auto colourOf = [&] { return D3DCOLOR(rng()); };
        const D3DCOLOR same = colourOf();
        // About half the corners share one colour, which mixes even areas with gradients.
        auto c = [&] { return pick(2) ? same : colourOf(); };
        std::vector<D3DTLVERTEX> strip = {RandomVertex(ox, oy, tex(), tex(), c()),
                                          RandomVertex(ox + ax, oy + ay, tex(), tex(), c()),
                                          RandomVertex(ox + bx, oy + by, tex(), tex(), c()),
                                          RandomVertex(ox + ax + bx, oy + ay + by, tex(), tex(), c())};

        const auto before = ddraw_test::Dump(target.Get());
        const PixelView view = platform::SurfacePixels(target.Get());
        // Copies whole rows including any padding, so the copied view can keep the pitch and
        // change only `rows`. `view` itself still points at the live surface and is read again
        // after the draw.
        std::vector<std::uint8_t> original(view.rows, view.rows + view.pitch * view.height);
        PixelView originalView = view;
        originalView.rows = original.data();
        const RECT clip{0, 0, kTargetW, kTargetH};
        const auto expected =
            ReferenceDraw(originalView, clip, platform::SurfacePixels(texture.Get()), st, StripTriangles(strip));
        ASSERT_EQ(DrawStrip(strip), D3D_OK);

        // Same order as RefPixel::bgra, so `lane` indexes both.
        const std::uint32_t masks[4] = {view.layout.blueMask, view.layout.greenMask, view.layout.redMask,
                                        view.layout.alphaMask};
        for (int y = 0; y < kTargetH; ++y) {
            for (int x = 0; x < kTargetW; ++x) {
                const RefPixel& e = expected[std::size_t(y * kTargetW + x)];
                const std::uint32_t raw = platform::ReadRaw(view, x, y);
                // The reference blends every triangle against the original target, so a pixel
                // covered twice would have no valid expected value. This also shows that the
                // shared diagonal belongs to one triangle only.
                ASSERT_LE(e.draws, 1) << "round " << round;
                // On a rounding boundary either neighbouring texel or either alpha test outcome is
                // acceptable, so there is no single value to compare.
                if (e.ambiguous)
                    continue;
                // Uncovered pixels and those failing the alpha test must keep their raw value bit
                // for bit, with no tolerance.
                if (!e.written) {
                    ASSERT_EQ(raw, before[std::size_t(y * kTargetW + x)])
                        << "round " << round << " at " << x << "," << y;
                    continue;
                }
                ++compared;
                for (int lane = 0; lane < 4; ++lane) {
                    const std::uint32_t m = masks[lane];
                    // A layout without alpha has a zero mask. countr_zero would then give 32, and
                    // shifting a 32-bit value by that much is undefined.
                    if (!m)
                        continue;
                    const std::uint32_t level = (raw & m) >> std::countr_zero(m);
                    // Both bounds are narrowed like the result. For a reference of 103 in a 5-bit
                    // channel, 101 and 105 narrow to 12 and 13, so either level passes.
                    ASSERT_GE(level, NarrowedLevel(e.bgra[lane] - kTolerance, m))
                        << "round " << round << " at " << x << "," << y << " lane " << lane << " ~" << e.bgra[lane];
                    ASSERT_LE(level, NarrowedLevel(e.bgra[lane] + kTolerance, m))
                        << "round " << round << " at " << x << "," << y << " lane " << lane << " ~" << e.bgra[lane];
                }
            }
        }
    }
    // The random cases drew something worth comparing.
    EXPECT_GT(compared, 150 * 20);
}

INSTANTIATE_TEST_SUITE_P(Targets, ReferenceCompareTest,
                         ::testing::Combine(::testing::Values(kRgb565, kRgb555, kXrgb8888, kArgb8888, kBgr565,
                                                              NamedLayout{"Rgb888", PixelLayout::Rgb888()}),
                                            ::testing::ValuesIn(test_support::kInstructionSets)),
                         [](const auto& info) {
                             // Layout and instruction set are both needed to make the name unique,
                             // which GoogleTest requires.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    platform::NameOf(std::get<1>(info.param));
                         });

} // namespace
} // namespace d3d_test
