// Texture format enumeration: the device's order, stopping on CANCEL, the test override.
#include "platform/d3d/d3d_test_support.h"

namespace d3d_test {
namespace {

// Exercises EnumTextureFormats on a small device made afresh for each test. A test passes its own
// Seen as the context pointer; Collect appends the formats it is handed and asks to stop once
// stopAfter have arrived, and the test then examines the collected list. Overrides and injected
// failures are set before the enumeration they are meant to affect.
class TextureFormatTest : public D3DTest {
  protected:
    void SetUp() override
    {
        D3DTest::SetUp();
        MakeDevice(8, 8, PixelLayout::Rgb565());
    }
};

struct Seen {
    std::vector<DDPIXELFORMAT> formats;
    // The default is a count no list reaches, so the enumeration runs to its end.
    std::size_t stopAfter = SIZE_MAX;
};

HRESULT Collect(DDPIXELFORMAT* format, void* context)
{
    auto* seen = static_cast<Seen*>(context);
    seen->formats.push_back(*format);
    // The new format is already counted here, so stopAfter = 1 cancels on the first call.
    return seen->formats.size() >= seen->stopAfter ? DDENUMRET_CANCEL : DDENUMRET_OK;
}

bool IsArgb4444(const DDPIXELFORMAT& f)
{
    return f.dwRGBBitCount == 16 && f.dwRGBAlphaBitMask == 0xF000 && f.dwRBitMask == 0x0F00 && (f.dwFlags & DDPF_RGB) &&
           (f.dwFlags & DDPF_ALPHAPIXELS);
}

TEST_F(TextureFormatTest, ListHasArgb4444AfterOtherSixteenBitFormats)
{
    Seen seen;
    ASSERT_EQ(device->EnumTextureFormats(&Collect, &seen), D3D_OK);
    ASSERT_FALSE(seen.formats.empty());
    const auto it = std::find_if(seen.formats.begin(), seen.formats.end(), IsArgb4444);
    ASSERT_NE(it, seen.formats.end());
    // Not being first guarantees a non-empty range before it, which the next check searches for
    // another 16-bit format.
    EXPECT_NE(it, seen.formats.begin());
    EXPECT_TRUE(std::any_of(seen.formats.begin(), it, [](const DDPIXELFORMAT& f) { return f.dwRGBBitCount == 16; }));
    // Formats a texture chooser must skip are in the list too.
    EXPECT_TRUE(
        std::any_of(seen.formats.begin(), seen.formats.end(), [](const DDPIXELFORMAT& f) { return f.dwFourCC != 0; }));
    EXPECT_TRUE(std::any_of(seen.formats.begin(), seen.formats.end(),
                            [](const DDPIXELFORMAT& f) { return f.dwFlags == DDPF_LUMINANCE; }));
}

TEST_F(TextureFormatTest, CancelStopsTheEnumeration)
{
    // Cancelling is a normal end, so the call must still return D3D_OK. Stopping at 1 and at 3
    // covers the first callback and a later one.
    for (std::size_t stop : {1u, 3u}) {
        Seen seen;
        seen.stopAfter = stop;
        ASSERT_EQ(device->EnumTextureFormats(&Collect, &seen), D3D_OK);
        EXPECT_EQ(seen.formats.size(), stop);
    }
}

TEST_F(TextureFormatTest, EveryListedRgbFormatMakesASurface)
{
    Seen seen;
    ASSERT_EQ(device->EnumTextureFormats(&Collect, &seen), D3D_OK);
    for (const DDPIXELFORMAT& f : seen.formats) {
        if (!(f.dwFlags & DDPF_RGB))
            continue;
        auto texture = MakeTexture(4, 4, f);
        EXPECT_TRUE(texture) << f.dwRGBBitCount << " bits, alpha " << std::hex << f.dwRGBAlphaBitMask;
    }
}

TEST_F(TextureFormatTest, OverrideReplacesTheList)
{
    DDPIXELFORMAT only = Argb4444Format();
    // The same format twice: a size of 2 shows that the list is taken as given, duplicates
    // included.
    platform::d3d_testing::SetTextureFormats({only, only});
    Seen seen;
    ASSERT_EQ(device->EnumTextureFormats(&Collect, &seen), D3D_OK);
    ASSERT_EQ(seen.formats.size(), 2u);
    EXPECT_TRUE(IsArgb4444(seen.formats[0]));
}

TEST_F(TextureFormatTest, InjectedFailureCallsNothing)
{
    platform::d3d_testing::FailCall("EnumTextureFormats", DDERR_GENERIC);
    Seen seen;
    EXPECT_EQ(device->EnumTextureFormats(&Collect, &seen), DDERR_GENERIC);
    EXPECT_TRUE(seen.formats.empty());
    EXPECT_EQ(device->EnumTextureFormats(nullptr, nullptr), DDERR_INVALIDPARAMS);
}

} // namespace
} // namespace d3d_test
