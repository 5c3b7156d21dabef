// The integer path for quads drawn at their texture's size: its span routine against
// exact blending, and whole draws through the device against the reference rasteriser.
#include "platform/d3d/d3d_test_support.h"
#include "platform/d3d/reference_rasteriser.h"
#include "platform/d3d/unscaled_span.h"
#include "support/instruction_sets.h"

#include <algorithm>
#include <random>

namespace d3d_test {
namespace {

using platform::d3d::FindUnscaledSpan;
using platform::d3d::TargetKind;
using platform::d3d::TexelScale;
using test_support::InstructionSet;
using test_support::ScopedInstructionSet;

// Checks the 5-6-5 span routines on their own and then inside whole draws. Direct tests run a
// routine on random rows and compare it with blending in doubles, then with the same routine
// called one pixel at a time. Device tests compare texture-sized quads with ReferenceDraw, and
// strips with the same triangles sent as a list. The factor pairs in kPairs drive all of these,
// under each instruction set the processor has. The tolerance, in 8-bit steps, applies to
// comparisons with exact arithmetic; comparisons of two drawn results are bit for bit.
constexpr double kTolerance = 2.0;

struct FactorPair {
    D3DBLEND source, destination;
};
// Two source factors, SRCALPHA and ONE, each with three destination factors. FindUnscaledSpan must
// return a routine for every pair here, and Factor below must know both of its factors.
constexpr FactorPair kPairs[] = {
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE}, {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {D3DBLEND_SRCALPHA, D3DBLEND_ZERO},
    {D3DBLEND_ONE, D3DBLEND_ONE},      {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},      {D3DBLEND_ONE, D3DBLEND_ZERO},
};

// The alpha is the source's after scaling, from 0 to 255. ZERO falls to the default, and so would
// any factor without a case, so a new pair in kPairs may need one here.
double Factor(D3DBLEND f, double alpha)
{
    switch (f) {
    case D3DBLEND_ONE:
        return 1.0;
    case D3DBLEND_SRCALPHA:
        return alpha / 255.0;
    case D3DBLEND_INVSRCALPHA:
        return 1.0 - alpha / 255.0;
    default:
        return 0.0;
    }
}

// 5-6-5 channel c (b, g, r) widened to 8 bits the way the blender reads it.
double Widened565(std::uint16_t raw, int lane)
{
    const int shift[3] = {0, 5, 11}, bits[3] = {5, 6, 5};
    const std::uint32_t v = (raw >> shift[lane]) & ((1u << bits[lane]) - 1);
    // The top bits are repeated below the value. A 5-bit 19 gives 152 plus 4, which is 156; a
    // 6-bit 45 gives 180 plus 2, which is 182.
    return double((v << (8 - bits[lane])) | (v >> (2 * bits[lane] - 8)));
}

// The span routines come in a form per instruction set; each test runs under one.
class UnscaledSpanForms : public ::testing::TestWithParam<InstructionSet> {
  protected:
    void SetUp() override { ORVO_SKIP_UNLESS_PROCESSOR_HAS(GetParam()); }

    // Takes effect before SetUp and the test body, so FindUnscaledSpan is called with the
    // parameter's instruction set in force.
    ScopedInstructionSet instructions{GetParam()};
};

TEST_P(UnscaledSpanForms, BlendsWithinTwoStepsOfExactArithmetic)
{
    const std::uint32_t masks[3] = {0x001F, 0x07E0, 0xF800};
    std::mt19937 rng(77);
    for (const FactorPair& pair : kPairs) {
        const auto blend = FindUnscaledSpan(TargetKind::Rgb565, pair.source, pair.destination);
        ASSERT_NE(blend, nullptr) << pair.source << "," << pair.destination;
        for (int round = 0; round < 200; ++round) {
            // An odd length, so a loop that takes pixels in even-sized blocks also has a tail to
            // finish.
            constexpr int kCount = 37;
            std::uint32_t texels[kCount];
            std::uint16_t row[kCount], before[kCount];
            for (int i = 0; i < kCount; ++i) {
                texels[i] = std::uint32_t(rng());
                // The routine blends in place, so the old row is kept for the destination term of
                // the exact result.
                row[i] = before[i] = std::uint16_t(rng());
            }
            TexelScale scale;
            // About a quarter of the lanes get the largest scale, 65535, and the rest any 16-bit
            // value.
            for (auto& lane : scale.lane)
                lane = rng() % 4 == 0 ? 65535u : std::uint32_t(rng() % 65536u);
            blend(reinterpret_cast<std::uint8_t*>(row), texels, kCount, scale);
            for (int i = 0; i < kCount; ++i) {
                auto shaded = [&](int lane) {
                    // The scale is a fraction of 65536: 32768 turns a texel byte of 200 into 100,
                    // and the full 65535 turns 255 into about 254.996.
                    return double((texels[i] >> (8 * lane)) & 0xFF) * scale.lane[lane] / 65536.0;
                };
                // Alpha is scaled like the colours before it serves as a blend factor, so the
                // order of scaling and blending matters.
                const double alpha = shaded(3);
                for (int lane = 0; lane < 3; ++lane) {
                    // The clamp stands for saturation: with ONE and ONE, 200 over 100 sums to 300
                    // and must be stored as 255.
                    const double exact = std::clamp(shaded(lane) * Factor(pair.source, alpha) +
                                                        Widened565(before[i], lane) * Factor(pair.destination, alpha),
                                                    0.0, 255.0);
                    const std::uint32_t level = (row[i] & masks[lane]) >> std::countr_zero(masks[lane]);
                    ASSERT_GE(level, NarrowedLevel(exact - kTolerance, masks[lane]))
                        << "pixel " << i << " lane " << lane;
                    ASSERT_LE(level, NarrowedLevel(exact + kTolerance, masks[lane]))
                        << "pixel " << i << " lane " << lane;
                }
            }
        }
    }
}

// A span of one pixel is drawn by the one-pixel loop alone, which the wide loops follow step
// for step: any span must give the bytes its pixels give one at a time, and nothing past it.
TEST_P(UnscaledSpanForms, SpansBlendAsTheirPixelsDoOneByOne)
{
    std::mt19937 rng(78);
    for (const FactorPair& pair : kPairs) {
        const auto blend = FindUnscaledSpan(TargetKind::Rgb565, pair.source, pair.destination);
        ASSERT_NE(blend, nullptr);
        // Starts at 0, where nothing may be written, and goes past 64, so lengths just below, at
        // and just above 4, 8, 16, 32 and 64 are tried.
        for (int count = 0; count <= 70; ++count) {
            // The extra element lies just past the span. It shows an overrun, and it keeps the
            // vectors non-empty when count is 0.
            std::vector<std::uint32_t> texels(std::size_t(count) + 1);
            std::vector<std::uint16_t> start(std::size_t(count) + 1);
            for (int i = 0; i <= count; ++i) {
                texels[std::size_t(i)] = std::uint32_t(rng());
                start[std::size_t(i)] = std::uint16_t(rng());
            }
            // Every other span at full scale in all four lanes: the routines skip scaling then.
            TexelScale scale;
            // At an even count such as 36 all four lanes are full. At 37 each lane is full about
            // one time in three, so full and partial lanes mix within one scale.
            for (auto& lane : scale.lane)
                lane = count % 2 == 0 || rng() % 3 == 0 ? 65535u : std::uint32_t(rng() % 65536u);
            // Both copies start from the same pixels, because the result depends on what the
            // target held.
            std::vector<std::uint16_t> whole = start, single = start;
            blend(reinterpret_cast<std::uint8_t*>(whole.data()), texels.data(), count, scale);
            for (int i = 0; i < count; ++i)
                blend(reinterpret_cast<std::uint8_t*>(single.data() + i), texels.data() + i, 1, scale);
            EXPECT_EQ(whole[std::size_t(count)], start[std::size_t(count)]) << "wrote past a span of " << count;
            // The vectors include the extra element, so this also catches a one-pixel call that
            // writes past its pixel.
            ASSERT_EQ(whole, single) << "count " << count << " factors " << pair.source << "," << pair.destination;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, UnscaledSpanForms, ::testing::ValuesIn(test_support::kInstructionSets),
                         test_support::InstructionSetName);

TEST(UnscaledSpanTest, LeavesOtherTargetsAndFactorsToTheFloatPath)
{
    // Each line departs from a supported combination in one argument: the target kind, then the
    // source factor, then the destination factor. A null result is how the caller learns there is
    // no integer routine.
    EXPECT_EQ(FindUnscaledSpan(TargetKind::Xrgb8888, D3DBLEND_SRCALPHA, D3DBLEND_ONE), nullptr);
    EXPECT_EQ(FindUnscaledSpan(TargetKind::Rgb565, D3DBLEND_DESTCOLOR, D3DBLEND_ONE), nullptr);
    EXPECT_EQ(FindUnscaledSpan(TargetKind::Rgb565, D3DBLEND_SRCALPHA, D3DBLEND_SRCCOLOR), nullptr);
}

// Whole draws through the device, under each instruction set's span routines.
class UnscaledQuadTest : public D3DTest, public ::testing::WithParamInterface<InstructionSet> {
  protected:
    void SetUp() override
    {
        D3DTest::SetUp();
        ORVO_SKIP_UNLESS_PROCESSOR_HAS(GetParam());
    }

    ScopedInstructionSet instructions{GetParam()};
};

// Quads exactly the texture's size on whole pixels, some partly off the target, with one
// diffuse colour: the case the integer path takes, through the whole device.
TEST_P(UnscaledQuadTest, TextureSizedQuadsMatchTheReference)
{
    constexpr int kW = 48, kH = 40;
    std::mt19937 rng(4242);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    MakeDevice(kW, kH, PixelLayout::Rgb565());
    int compared = 0;
    for (int round = 0; round < 60; ++round) {
        const FactorPair pair = kPairs[std::size_t(pick(int(std::size(kPairs))))];
        SetEngineStates(pair.source, pair.destination);
        const int tw = 1 + pick(32), th = 1 + pick(32);
        auto texture = MakeTexture(tw, th);
        ddraw_test::FillRandom(texture.Get(), rng);
        ddraw_test::FillRandom(target.Get(), rng);
        device->SetTexture(0, texture.Get());
        // Left runs from -16 to 47 and top from -16 to 39. A quad 10 wide at -16 ends at -6, so
        // some are wholly outside and must change nothing.
        const float left = float(pick(kW + 16) - 16), top = float(pick(kH + 16) - 16);
        // At one texel per pixel, the first pixel centre lies half a texel into the texture, so
        // linear filtering lands on a texel centre and the neighbours get no weight.
        const auto strip = QuadStrip(left, top, left + float(tw), top + float(th), D3DCOLOR(rng()));

        // The fields left at their defaults must agree with what SetEngineStates gives the device:
        // linear filters, colour as texture times diffuse, alpha from the texture, and no alpha
        // test.
        RefState st;
        st.source = pair.source;
        st.destination = pair.destination;
        const PixelView view = platform::SurfacePixels(target.Get());
        std::vector<std::uint8_t> original(view.rows, view.rows + view.pitch * view.height);
        PixelView originalView = view;
        originalView.rows = original.data();
        const auto before = ddraw_test::Dump(target.Get());
        // Computed before the device draws, from the saved bytes, since the expectation blends
        // against the earlier contents.
        const auto expected = ReferenceDraw(originalView, RECT{0, 0, kW, kH}, platform::SurfacePixels(texture.Get()),
                                            st, StripTriangles(strip));
        ASSERT_EQ(DrawStrip(strip), D3D_OK);

        const std::uint32_t masks[3] = {view.layout.blueMask, view.layout.greenMask, view.layout.redMask};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const RefPixel& e = expected[std::size_t(y * kW + x)];
                const std::uint32_t raw = platform::ReadRaw(view, x, y);
                // The ambiguous flag needs no check here: the reference sets it for point sampling
                // and for the alpha test, and this state uses neither.
                if (!e.written) {
                    ASSERT_EQ(raw, before[std::size_t(y * kW + x)]) << "round " << round << " at " << x << "," << y;
                    continue;
                }
                ++compared;
                for (int lane = 0; lane < 3; ++lane) {
                    const std::uint32_t level = (raw & masks[lane]) >> std::countr_zero(masks[lane]);
                    ASSERT_GE(level, NarrowedLevel(e.bgra[lane] - kTolerance, masks[lane]))
                        << "round " << round << " at " << x << "," << y << " lane " << lane;
                    ASSERT_LE(level, NarrowedLevel(e.bgra[lane] + kTolerance, masks[lane]))
                        << "round " << round << " at " << x << "," << y << " lane " << lane;
                }
            }
    }
    // An average of more than 50 compared pixels a round, so quads off the target cannot leave the
    // test with little to check.
    EXPECT_GT(compared, 60 * 50);
}

// An upright strip is drawn without its two triangles' set-up when it shows its texels one
// for one; the pixels must be the triangles' own. Each case draws the strip, and the same two
// triangles as a list (always rasterised), onto equal targets and compares them bit for bit.
TEST_P(UnscaledQuadTest, UprightStripsDrawWhatTheirTrianglesDraw)
{
    constexpr int kW = 40, kH = 36;
    struct Case {
        const char* name;
        float left, top, right, bottom;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // texture corners, of a 16 x 16 texture
        bool gouraudColours = false;          // a different colour at the last vertex
    };
    // Inside, the off-target cases and part of the texture are one texel per pixel; the latter
    // spans 8 pixels with half of 16 texels. The others each break one condition, such as scale,
    // whole-pixel position, texture range, direction or even colour, so both ways of drawing a
    // strip are exercised.
    const Case cases[] = {
        {"inside", 5, 6, 21, 22},
        {"off the left and top", -7, -3, 9, 13},
        {"off the right and bottom", 30, 27, 46, 43},
        {"wholly off", 50, 10, 66, 26},
        {"part of the texture", 3, 4, 11, 12, 0.25f, 0.5f, 0.75f, 1.0f},
        {"scaled up", 2, 2, 34, 34},
        {"scaled one way", 2, 2, 18, 34},
        {"between pixels", 2.5f, 3.25f, 18.5f, 19.25f},
        {"past the texture's edge", 4, 4, 20, 20, 0.5f, 0.0f, 1.5f, 1.0f},
        {"mirrored", 4, 4, 20, 20, 1.0f, 0.0f, 0.0f, 1.0f},
        {"shaded unevenly", 4, 4, 20, 20, 0, 0, 1, 1, true},
    };
    std::mt19937 rng(99);
    MakeDevice(kW, kH, PixelLayout::Rgb565());
    auto texture = MakeTexture(16, 16);
    for (const FactorPair& pair : kPairs) {
        SetEngineStates(pair.source, pair.destination);
        for (const Case& c : cases) {
            ddraw_test::FillRandom(texture.Get(), rng);
            device->SetTexture(0, texture.Get());
            auto strip = QuadStrip(c.left, c.top, c.right, c.bottom, 0xC0A08060);
            // The corners follow the strip's order: top left, top right, bottom left, bottom
            // right.
            const float us[4] = {c.u0, c.u1, c.u0, c.u1}, vs[4] = {c.v0, c.v0, c.v1, c.v1};
            for (int i = 0; i < 4; ++i) {
                strip[std::size_t(i)].tu = us[i];
                strip[std::size_t(i)].tv = vs[i];
            }
            if (c.gouraudColours)
                strip[3].color = 0x40FF2010;
            ddraw_test::FillRandom(target.Get(), rng);
            const auto before = ddraw_test::Dump(target.Get());
            ASSERT_EQ(DrawStrip(strip), D3D_OK) << c.name;
            const auto asStrip = ddraw_test::Dump(target.Get());

            const PixelView view = platform::SurfacePixels(target.Get());
            // Puts the earlier pixels back. Without this the list would blend over the strip's
            // result and the two dumps could not be compared.
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    platform::WriteRaw(view, x, y, before[std::size_t(y * kW + x)]);
            // Built from the strip after its texture coordinates and colours were changed, so both
            // draws use the same vertices.
            std::vector<D3DTLVERTEX> list = StripTriangles(strip);
            ASSERT_EQ(device->BeginScene(), D3D_OK);
            ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, list.data(), DWORD(list.size()), 0),
                      D3D_OK);
            ASSERT_EQ(device->EndScene(), D3D_OK);
            EXPECT_EQ(asStrip, ddraw_test::Dump(target.Get()))
                << c.name << " with factors " << pair.source << "," << pair.destination;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, UnscaledQuadTest, ::testing::ValuesIn(test_support::kInstructionSets),
                         test_support::InstructionSetName);

} // namespace
} // namespace d3d_test
