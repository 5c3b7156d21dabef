// Blend factors pixel by pixel: each D3DBLEND as source and as destination factor, every
// pair, in 5-6-5, 5-5-5 and XRGB 8888 targets (and ARGB 8888 for destination alpha).
#include "platform/d3d/d3d_test_support.h"
#include "platform/d3d/reference_rasteriser.h"

#include <bit>
#include <functional>

namespace d3d_test {
namespace {

// The drawn colour: one A4R4G4B4 texel 0x8C48 under a white diffuse: a 136, r 204, g 68,
// b 136 (each nibble x 17). Lanes are b, g, r, a.
constexpr std::uint32_t kTexel = 0x8C48;
// Kept as doubles, so that expected values stay unrounded until ExpectPixel compares them.
constexpr double kSource[4] = {136, 68, 204, 136};

// Destination colours (0x00RRGGBB) under the quad, one per pixel.
constexpr std::uint32_t kDestinations[] = {0xFF8020, 0x000000, 0xFFFFFF, 0x4080C0};

// Channel values from 0 to 255 in the order b, g, r, a. Index 3 is therefore alpha wherever a
// factor reads c[3].
struct Lanes {
    double c[4];
};

using FactorValue = std::function<double(const Lanes& s, const Lanes& d, int lane)>;
// The value function returns the factor as a fraction from 0 to 1 for one lane, given source and
// destination before blending.
struct FactorCase {
    D3DBLEND factor;
    const char* name;
    FactorValue value;
};

// What each factor is, from the definitions of the blend states.
const std::vector<FactorCase>& Factors()
{
    // For the source green of 68, SRCCOLOR gives 68 / 255, about 0.267. SRCALPHASAT takes the
    // smaller of source alpha and the room left in destination alpha: over an opaque pixel that is
    // min(136, 0) / 255 = 0 for colour, while its alpha factor stays 1.
    static const std::vector<FactorCase> cases = {
        {D3DBLEND_ZERO, "ZERO", [](auto&, auto&, int) { return 0.0; }},
        {D3DBLEND_ONE, "ONE", [](auto&, auto&, int) { return 1.0; }},
        {D3DBLEND_SRCCOLOR, "SRCCOLOR", [](auto& s, auto&, int l) { return s.c[l] / 255; }},
        {D3DBLEND_INVSRCCOLOR, "INVSRCCOLOR", [](auto& s, auto&, int l) { return 1 - s.c[l] / 255; }},
        {D3DBLEND_SRCALPHA, "SRCALPHA", [](auto& s, auto&, int) { return s.c[3] / 255; }},
        {D3DBLEND_INVSRCALPHA, "INVSRCALPHA", [](auto& s, auto&, int) { return 1 - s.c[3] / 255; }},
        {D3DBLEND_DESTALPHA, "DESTALPHA", [](auto&, auto& d, int) { return d.c[3] / 255; }},
        {D3DBLEND_INVDESTALPHA, "INVDESTALPHA", [](auto&, auto& d, int) { return 1 - d.c[3] / 255; }},
        {D3DBLEND_DESTCOLOR, "DESTCOLOR", [](auto&, auto& d, int l) { return d.c[l] / 255; }},
        {D3DBLEND_INVDESTCOLOR, "INVDESTCOLOR", [](auto&, auto& d, int l) { return 1 - d.c[l] / 255; }},
        {D3DBLEND_SRCALPHASAT, "SRCALPHASAT",
         [](auto& s, auto& d, int l) { return l == 3 ? 1.0 : std::min(s.c[3], 255 - d.c[3]) / 255; }},
    };
    return cases;
}

class BlendTest : public D3DTest, public ::testing::WithParamInterface<NamedLayout> {
  protected:
    void SetUp() override
    {
        D3DTest::SetUp();
        // Four pixels in one row, one for each entry of kDestinations, so a single draw tests
        // every destination colour.
        MakeDevice(4, 1, GetParam().layout);
        texture_ = MakeTexture(1, 1);
        FillTexture(texture_.Get(), kTexel);
        // Sets the common states once; Draw then replaces just the two blend factors.
        SetEngineStates(D3DBLEND_ONE, D3DBLEND_ZERO);
        ASSERT_EQ(device->SetTexture(0, texture_.Get()), D3D_OK);
    }

    // Restores the four destination colours, sets the factors and draws one quad over the whole
    // row. The restore is needed each time because the previous draw has overwritten the pixels.
    // The white diffuse leaves the texel colour unchanged.
    void Draw(D3DBLEND source, D3DBLEND destination)
    {
        const PixelView v = platform::SurfacePixels(target.Get());
        for (int x = 0; x < 4; ++x)
            ddraw_test::Put(target.Get(), x, 0, platform::RgbToRaw(v.layout, nullptr, kDestinations[x]));
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, source);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, destination);
        // A fatal failure here returns from Draw alone; the calling test carries on with its pixel
        // checks.
        ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 4, 1, 0xFFFFFFFF)), D3D_OK);
    }

    // The destination as the target holds it (after narrowing to its format).
    Lanes Destination(int x) const
    {
        // Works from the constants and the layout, not from the pixels, so it still gives the
        // colour before blending when called after Draw. Going to raw and back applies the loss of
        // the narrower formats, which the blend also sees.
        const PixelView v = platform::SurfacePixels(target.Get());
        const std::uint32_t raw = platform::RgbToRaw(v.layout, nullptr, kDestinations[x]);
        const std::uint32_t rgb = platform::RawToRgb(v.layout, nullptr, raw);
        // Colour writes make pixels opaque, and targets without alpha read as opaque.
        return {{double(rgb & 0xFF), double((rgb >> 8) & 0xFF), double((rgb >> 16) & 0xFF), 255.0}};
    }

    // Each colour channel of pixel x must be `expected` (0..255) rounded and narrowed.
    void ExpectPixel(int x, const Lanes& expected, const std::string& what)
    {
        // Compares in the target's own channel levels, so one check serves every format. Alpha is
        // left out.
        const PixelView v = platform::SurfacePixels(target.Get());
        const std::uint32_t raw = platform::ReadRaw(v, x, 0);
        const std::uint32_t masks[3] = {v.layout.blueMask, v.layout.greenMask, v.layout.redMask};
        for (int lane = 0; lane < 3; ++lane) {
            const std::uint32_t m = masks[lane];
            // Moves the channel down to bit 0: a green mask of 0x07E0 has five trailing zeros,
            // giving a level from 0 to 63.
            const std::uint32_t level = (raw & m) >> std::countr_zero(m);
            // The clamp states the saturation rule: red 204 + 255 = 459 is expected as 255.
            const double e = std::clamp(expected.c[lane], 0.0, 255.0);
            // The two bounds allow half an 8-bit step either way before narrowing, so a value such
            // as 136 * 136 / 255 = 72.53 passes whichever neighbouring whole number the blend
            // rounds to.
            EXPECT_GE(level, NarrowedLevel(e - 0.5, m)) << what << " pixel " << x << " lane " << lane << " ~" << e;
            EXPECT_LE(level, NarrowedLevel(e + 0.5, m)) << what << " pixel " << x << " lane " << lane << " ~" << e;
        }
    }

    ComPtr<IDirectDrawSurface7> texture_;
};

TEST_P(BlendTest, EachFactorAsSourceAndAsDestination)
{
    const Lanes s{{kSource[0], kSource[1], kSource[2], kSource[3]}};
    for (const FactorCase& f : Factors()) {
        // A ZERO destination factor removes the second term, so the pixel shows the source factor
        // alone.
        Draw(f.factor, D3DBLEND_ZERO);
        for (int x = 0; x < 4; ++x) {
            const Lanes d = Destination(x);
            Lanes e;
            for (int l = 0; l < 4; ++l)
                e.c[l] = s.c[l] * f.value(s, d, l);
            ExpectPixel(x, e, std::string("source ") + f.name);
        }
        // The reverse: the source term vanishes and the old pixel is scaled. On the 8-bit targets
        // INVDESTCOLOR turns green 128 into 128 * (1 - 128 / 255), about 63.7.
        Draw(D3DBLEND_ZERO, f.factor);
        for (int x = 0; x < 4; ++x) {
            const Lanes d = Destination(x);
            Lanes e;
            for (int l = 0; l < 4; ++l)
                e.c[l] = d.c[l] * f.value(s, d, l);
            ExpectPixel(x, e, std::string("destination ") + f.name);
        }
    }
}

// Runs all 121 ordered pairs of the 11 factors for each layout.
TEST_P(BlendTest, EveryPairAddsBothTermsAndSaturates)
{
    const Lanes s{{kSource[0], kSource[1], kSource[2], kSource[3]}};
    for (const FactorCase& fs : Factors()) {
        for (const FactorCase& fd : Factors()) {
            Draw(fs.factor, fd.factor);
            for (int x = 0; x < 4; ++x) {
                const Lanes d = Destination(x);
                Lanes e;
                // Both terms are added before any rounding or clamping. With SRCALPHA and
                // INVSRCALPHA, red over the first destination is 204 * 136 / 255 + 255 * 119 / 255
                // = 108.8 + 119 = 227.8.
                for (int l = 0; l < 4; ++l)
                    e.c[l] = s.c[l] * fs.value(s, d, l) + d.c[l] * fd.value(s, d, l);
                ExpectPixel(x, e, std::string(fs.name) + "," + fd.name);
            }
        }
    }
}

// The layout's name becomes the test suffix, so names must be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Targets, BlendTest, ::testing::Values(kRgb565, kRgb555, kXrgb8888, kArgb8888, kBgr565),
                         [](const auto& info) { return std::string(info.param.name); });

// Worked by hand on the XRGB target: source (b 136, g 68, r 204, a 136) over
// destination 0xFF8020 (b 32, g 128, r 255).
struct WorkedCase {
    D3DBLEND source, destination;
    // The whole raw pixel expected, as 0x00RRGGBB.
    std::uint32_t rgb;
};

class WorkedBlendTest : public D3DTest, public ::testing::WithParamInterface<WorkedCase> {};

// Checks the blend against fixed numbers that do not pass through Factors(), so an error in that
// table cannot hide here.
TEST_P(WorkedBlendTest, MatchesTheHandWorkedPixel)
{
    MakeDevice(1, 1, PixelLayout::Xrgb8888());
    auto texture = MakeTexture(1, 1);
    FillTexture(texture.Get(), kTexel);
    FillTarget(0xFF8020);
    SetEngineStates(GetParam().source, GetParam().destination);
    device->SetTexture(0, texture.Get());
    ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 1, 1, 0xFFFFFFFF)), D3D_OK);
    // An exact comparison without the half-step allowance of ExpectPixel, so the rounding itself
    // is tested.
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 0, 0), GetParam().rgb);
}

// In the first case the source is squared: 204 * 204 / 255 = 163.2, 68 * 68 / 255 = 18.1 and 136 *
// 136 / 255 = 72.5, which must round up to 73.
INSTANTIATE_TEST_SUITE_P(Xrgb8888, WorkedBlendTest,
                         ::testing::Values(WorkedCase{D3DBLEND_SRCCOLOR, D3DBLEND_ZERO, 0xA31249},        // 163, 18, 73
                                           WorkedCase{D3DBLEND_INVSRCCOLOR, D3DBLEND_ZERO, 0x29323F},     // 41, 50, 63
                                           WorkedCase{D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR, 0x00401C},    // 0, 64, 28
                                           WorkedCase{D3DBLEND_ZERO, D3DBLEND_DESTCOLOR, 0xFF4004},       // 255, 64, 4
                                           WorkedCase{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xE46057}, // 228, 96, 87
                                           WorkedCase{D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0xCC2211},       // 204, 34, 17
                                           WorkedCase{D3DBLEND_ONE, D3DBLEND_ONE,
                                                      0xFFC4A8})); // 255 (saturated), 196, 168

// Additive light saturates per channel instead of wrapping round.
class SaturationTest : public D3DTest, public ::testing::WithParamInterface<NamedLayout> {};

// The white texel times diffuse 150 gives 150 in every channel, and SRCALPHA scales it to 150 *
// 150 / 255, about 88. Added to 240 that makes 328, which must stop at 255; wrapping would leave
// 72.
TEST_P(SaturationTest, AdditiveDrawingStopsAtFullIntensity)
{
    MakeDevice(2, 2, GetParam().layout);
    auto texture = MakeTexture(1, 1);
    FillTexture(texture.Get(), 0xFFFF);
    const PixelView v = platform::SurfacePixels(target.Get());
    FillTarget(platform::RgbToRaw(v.layout, nullptr, 0xF0F0F0));
    SetEngineStates(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    device->SetTexture(0, texture.Get());
    // The first pass already reaches the limit; the later ones check that a full channel stays
    // full.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 2, 2, 0x96969696)), D3D_OK);
    // ReadRgb widens the channels to 8 bits, so full intensity reads as white in every layout and
    // one expected value is enough.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(platform::ReadRgb(v, x, y), 0xFFFFFFu) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Targets, SaturationTest, ::testing::Values(kRgb565, kRgb555, kXrgb8888),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(D3DTest, DestinationAlphaIsReadAndWrittenWhenTheTargetHasIt)
{
    MakeDevice(2, 1, kArgb8888.layout);
    auto texture = MakeTexture(1, 1);
    FillTexture(texture.Get(), 0xF0F0); // alpha 255, red 0, green 255, blue 0
    // Written as raw values to give two black pixels with different alphas, 64 and 192, so a
    // factor that ignored the stored alpha would fail on at least one.
    ddraw_test::Put(target.Get(), 0, 0, 0x40000000);
    ddraw_test::Put(target.Get(), 1, 0, 0xC0000000);
    // With the destination term at ZERO, green and alpha both become 255 * 64 / 255 = 64 in the
    // first pixel and 192 in the second.
    SetEngineStates(D3DBLEND_DESTALPHA, D3DBLEND_ZERO);
    device->SetTexture(0, texture.Get());
    ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 2, 1, 0xFFFFFFFF)), D3D_OK);
    // Colour and alpha are scaled by the destination alpha (0x40 and 0xC0).
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 0, 0), 0x40004000u);
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 1, 0), 0xC000C000u);
}

TEST_F(D3DTest, BlendingOffCopiesTheShadedColour)
{
    MakeDevice(2, 1, PixelLayout::Xrgb8888());
    auto texture = MakeTexture(1, 1);
    FillTexture(texture.Get(), 0x3F84); // alpha 51, red 255, green 136, blue 68
    FillTarget(0x123456);
    // These factors would keep 0x123456 if blending took place, so a changed pixel proves they are
    // ignored.
    SetEngineStates(D3DBLEND_ZERO, D3DBLEND_ONE);
    // Comes after SetEngineStates so that this setting is the last one before the draw. Texel
    // alpha 51 must not darken the result either.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, texture.Get());
    ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 2, 1, 0xFF808080)), D3D_OK);
    // texture x diffuse 128/255: 255 -> 128, 136 -> 68.3, 68 -> 34.1
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 0, 0), 0x804422u);
}

} // namespace
} // namespace d3d_test
