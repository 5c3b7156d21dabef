// Helpers for the DirectDraw tests: objects, surfaces of a layout, pixel access, windows.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/ddraw_internal.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/pixel_layout.h"
#include "platform/win/window_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ddraw_test {

using platform::PixelLayout;
using platform::PixelView;

// A function that returns a value cannot use ASSERT, so a failed creation is recorded and the
// caller goes on. Adopt takes over the reference that the creation call handed out.
inline ComPtr<IDirectDraw7> MakeDirectDraw()
{
    void* object = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK);
    return ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(object));
}

inline DDPIXELFORMAT FormatOf(const PixelLayout& layout)
{
    DDPIXELFORMAT f;
    f.dwRGBBitCount = DWORD(layout.bitsPerPixel);
    // A palettised format has no channel masks, so it returns before they are filled in.
    if (layout.IsPalettised()) {
        f.dwFlags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
        return f;
    }
    // The alpha flag is set only where the layout has an alpha mask, so layouts with unused bits
    // are not described as having alpha.
    f.dwFlags = DDPF_RGB | (layout.alphaMask ? DDPF_ALPHAPIXELS : 0u);
    f.dwRBitMask = layout.redMask;
    f.dwGBitMask = layout.greenMask;
    f.dwBBitMask = layout.blueMask;
    f.dwRGBAlphaBitMask = layout.alphaMask;
    return f;
}

// An off-screen surface of the given layout (in system memory unless asked otherwise).
inline ComPtr<IDirectDrawSurface7> MakeSurface(IDirectDraw7* dd, int width, int height, const PixelLayout& layout,
                                               DWORD caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY)
{
    DDSURFACEDESC2 desc;
    // The flags say which fields of the description count; a field filled in below without its
    // flag would not be taken into account.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddpfPixelFormat = FormatOf(layout);
    desc.ddsCaps.dwCaps = caps;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return ComPtr<IDirectDrawSurface7>::Adopt(surface);
}

// Both ends of the key range are the same value, so exactly one colour is keyed. A failed ASSERT
// leaves only this helper, not the test that called it.
inline void SetKey(IDirectDrawSurface7* s, std::uint32_t key)
{
    DDCOLORKEY k{key, key};
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
}

inline std::uint32_t Raw(IDirectDrawSurface7* s, int x, int y)
{
    return platform::ReadRaw(platform::SurfacePixels(s), x, y);
}

// Reports a change for every pixel written. Code that fills a whole surface should write through
// the view and report once, as FillRandom does.
inline void Put(IDirectDrawSurface7* s, int x, int y, std::uint32_t raw)
{
    platform::WriteRaw(platform::SurfacePixels(s), x, y, raw);
    platform::SurfaceContentsChanged(s);
}

// Row-major raw values of a whole surface, for whole-picture comparisons.
inline std::vector<std::uint32_t> Dump(const PixelView& v)
{
    // Only width pixels are read from each row, so surfaces of different pitch compare equal when
    // their pixels do. Pixel (3, 2) of a 40 wide surface is at index 2 * 40 + 3 = 83.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            out.push_back(platform::ReadRaw(v, x, y));
    return out;
}
inline std::vector<std::uint32_t> Dump(IDirectDrawSurface7* s)
{
    return Dump(platform::SurfacePixels(s));
}

// Fills a surface from a table of rows of raw values.
inline void Load(IDirectDrawSurface7* s, const std::vector<std::vector<std::uint32_t>>& rows)
{
    // Rows may differ in length, and pixels the table does not reach keep their value. Nothing
    // here checks that the table fits the surface.
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            Put(s, int(x), int(y), rows[y][x]);
}

inline std::uint32_t AllBits(const PixelLayout& layout)
{
    // Shifting a 32-bit value by 32 is undefined, so that depth is handled apart. For 16 bits the
    // result is 0xFFFF.
    return layout.bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << layout.bitsPerPixel) - 1;
}

// Random raw values limited to the layout's bits.
inline void FillRandom(IDirectDrawSurface7* s, std::mt19937& rng)
{
    const PixelView v = platform::SurfacePixels(s);
    const std::uint32_t mask = AllBits(v.layout);
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            platform::WriteRaw(v, x, y, rng() & mask);
    platform::SurfaceContentsChanged(s);
}

// The name becomes part of test names, so it must be unique and hold only letters, digits and
// underscores.
struct NamedLayout {
    const char* name;
    PixelLayout layout;
};

// GoogleTest finds this through the type's namespace and prints the name in place of the raw bytes
// of the struct.
inline void PrintTo(const NamedLayout& l, std::ostream* os)
{
    *os << l.name;
}

inline const std::vector<NamedLayout>& AllLayouts()
{
    static const std::vector<NamedLayout> layouts = {
        {"Indexed8", PixelLayout::Indexed8()}, {"Rgb565", PixelLayout::Rgb565()},     {"Rgb555", PixelLayout::Rgb555()},
        {"Bgr565", PixelLayout::Bgr565()},     {"Rgb888", PixelLayout::Rgb888()},     {"Bgr888", PixelLayout::Bgr888()},
        {"Xrgb8888", PixelLayout::Xrgb8888()}, {"Argb4444", PixelLayout::Argb4444()},
    };
    return layouts;
}

// Test hooks are process-wide: every test starts and ends without any.
class DirectDrawTest : public ::testing::Test {
  protected:
    // A derived fixture with its own SetUp must call this one. Clearing at the end as well covers
    // a test that stops before it has used up an armed failure.
    void SetUp() override { platform::ddraw_testing::ResetTestHooks(); }
    void TearDown() override { platform::ddraw_testing::ResetTestHooks(); }
};

// A real (hidden) SDL window under the dummy driver, registered as an HWND.
class TestWindow {
  public:
    TestWindow(int x, int y, int width, int height);
    ~TestWindow();
    // The address of object_ is what gets registered as the window, and the destructor unregisters
    // it and destroys the SDL window. A copy would have an unregistered address and destroy the
    // same window again.
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() { return &object_; }
    void SetActive(bool active);

  private:
    WindowObject object_;
};

} // namespace ddraw_test
