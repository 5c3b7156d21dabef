// The one-pass stretch into a window surface: every pixel of the box is the nearest picture
// pixel in the window's layout, and nothing outside the box changes.
#include "support/instruction_sets.h"

#include "platform/ddraw/window_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::PixelLayout;
using platform::PixelView;
using platform::ddraw::WindowPicture;

// Pixels in memory with a few bytes of slack after each row, so a write past the row's
// end shows.
struct Pixels {
    std::vector<std::uint8_t> bytes;
    PixelView view;

    Pixels(int width, int height, const PixelLayout& layout, const std::uint32_t* palette = nullptr)
    {
        const std::ptrdiff_t pitch = std::ptrdiff_t(width) * layout.BytesPerPixel() + 12;
        bytes.assign(std::size_t(pitch) * std::size_t(height), 0);
        view = {bytes.data(), width, height, pitch, layout, palette};
    }
};

void FillRandom(Pixels& p, std::mt19937& rng)
{
    for (std::uint8_t& b : p.bytes)
        b = std::uint8_t(rng());
}

// The picture pixel whose area holds the window pixel's centre: floor((d + 0.5) x source /
// box), worked out in floating point rather than in the integers the code uses.
int NearestOf(int d, int sourceLength, int boxLength)
{
    return int(std::floor((d + 0.5) * double(sourceLength) / double(boxLength)));
}

struct Case {
    const char* what;
    int pictureWidth, pictureHeight;
    PixelLayout picture;
    PixelLayout window;
    RECT box;
};

std::string Describe(const PixelLayout& l)
{
    return std::to_string(l.bitsPerPixel) + "-bit r" + std::to_string(l.redMask);
}

// The row conversions inside come in a form per instruction set; each draw runs under one.
class WindowPictureForms : public ::testing::TestWithParam<test_support::InstructionSet> {
  protected:
    void SetUp() override { ORVO_SKIP_UNLESS_PROCESSOR_HAS(GetParam()); }

    test_support::ScopedInstructionSet instructions{GetParam()};
};

TEST_P(WindowPictureForms, EveryPixelIsTheNearestPicturePixelAndNothingElseChanges)
{
    constexpr int kWindowWidth = 67, kWindowHeight = 53;
    const PixelLayout rgb565 = PixelLayout::Rgb565(), rgb555 = PixelLayout::Rgb555(), xrgb = PixelLayout::Xrgb8888(),
                      rgb888 = PixelLayout::Rgb888(), bgr888 = PixelLayout::Bgr888(), bgr565 = PixelLayout::Bgr565();
    const Case cases[] = {
        // The window-mode case: the same size, same or other layout, straight into the rows.
        {"same size, same layout", 40, 30, xrgb, xrgb, {5, 7, 45, 37}},
        {"same size, 16 into 32", 40, 30, rgb565, xrgb, {0, 0, 40, 30}},
        {"same size, 15 into 16", 40, 30, rgb555, rgb565, {3, 2, 43, 32}},
        {"same size, 16 into 24", 40, 30, rgb565, rgb888, {3, 2, 43, 32}},
        {"same size, 32 into 24", 40, 30, xrgb, bgr888, {0, 0, 40, 30}},
        {"same size, 32 into 16", 40, 30, xrgb, bgr565, {0, 0, 40, 30}},
        // Full screen letterboxed onto a larger desktop: 4:3 grown by 1.28 and by odd ratios.
        {"grown, 16 into 32", 50, 37, rgb565, xrgb, {1, 2, 65, 49}},
        {"grown, 16 into 16", 25, 19, rgb565, rgb565, {0, 0, 67, 53}},
        {"grown, 16 into 24", 25, 19, rgb565, rgb888, {4, 1, 62, 50}},
        {"grown, 32 into 24", 30, 20, xrgb, rgb888, {0, 3, 67, 50}},
        {"grown on one axis only", 40, 30, rgb565, xrgb, {0, 0, 40, 53}},
        // Smaller windows than the picture.
        {"shrunk, 16 into 32", 90, 70, rgb565, xrgb, {2, 2, 62, 47}},
        {"shrunk, 32 into 16", 90, 70, xrgb, rgb565, {0, 0, 33, 25}},
        // Boxes reaching past the window: only the part inside is drawn, mapped as the whole.
        {"clipped, same size", 40, 30, rgb565, xrgb, {-7, -3, 33, 27}},
        {"clipped, grown", 30, 20, rgb565, rgb888, {40, 30, 100, 70}},
    };
    std::mt19937 rng(20240611);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + Describe(c.picture) + " into " + Describe(c.window));
        Pixels picture(c.pictureWidth, c.pictureHeight, c.picture);
        FillRandom(picture, rng);
        Pixels window(kWindowWidth, kWindowHeight, c.window);
        FillRandom(window, rng);
        const std::vector<std::uint8_t> before = window.bytes;
        WindowPicture drawer;
        drawer.Draw(picture.view, window.view, c.box);

        // Inside, the bits no channel uses (the X of XRGB) may hold anything.
        const std::uint32_t channels = c.window.redMask | c.window.greenMask | c.window.blueMask;
        int wrong = 0;
        for (int y = 0; y < kWindowHeight; ++y) {
            for (int x = 0; x < kWindowWidth; ++x) {
                const bool inside = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
                std::uint32_t got = platform::ReadRaw(window.view, x, y);
                std::uint32_t want = 0;
                if (inside) {
                    got &= channels;
                    const int sx = NearestOf(x - c.box.left, c.pictureWidth, c.box.Width());
                    const int sy = NearestOf(y - c.box.top, c.pictureHeight, c.box.Height());
                    want = platform::RgbToRaw(c.window, nullptr, platform::ReadRgb(picture.view, sx, sy));
                } else {
                    const PixelView old{const_cast<std::uint8_t*>(before.data()),
                                        window.view.width,
                                        window.view.height,
                                        window.view.pitch,
                                        c.window,
                                        nullptr};
                    want = platform::ReadRaw(old, x, y);
                }
                if (got != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << (inside ? "inside" : "outside") << ": "
                                  << std::hex << got << " instead of " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
        // The slack after each row is never written.
        const std::size_t rowBytes = std::size_t(kWindowWidth) * std::size_t(c.window.BytesPerPixel());
        for (int y = 0; y < kWindowHeight; ++y)
            for (std::size_t b = rowBytes; b < std::size_t(window.view.pitch); ++b)
                ASSERT_EQ(window.bytes[std::size_t(y) * std::size_t(window.view.pitch) + b],
                          before[std::size_t(y) * std::size_t(window.view.pitch) + b])
                    << "row " << y;
    }
}

TEST(WindowPicture, PalettisedPicturesGoThroughTheirPalette)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = (i * 0x010203u + 0x405060u) & 0xFFFFFFu;
    Pixels picture(16, 12, PixelLayout::Indexed8(), palette.data());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            picture.view.At(x, y)[0] = std::uint8_t(y * 16 + x);
    for (const PixelLayout& layout : {PixelLayout::Xrgb8888(), PixelLayout::Rgb565(), PixelLayout::Rgb888()}) {
        Pixels window(32, 24, layout);
        WindowPicture drawer;
        drawer.Draw(picture.view, window.view, {0, 0, 32, 24});
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(platform::ReadRaw(window.view, x, y),
                          platform::RgbToRaw(layout, nullptr, palette[std::size_t((y / 2) * 16 + x / 2)]))
                    << layout.bitsPerPixel << "-bit window, pixel (" << x << ", " << y << ")";
    }
}

TEST_P(WindowPictureForms, OneDrawerFollowsChangingSizes)
{
    // The column table is kept between frames; a new window size must not reuse it.
    std::mt19937 rng(7);
    Pixels picture(20, 15, PixelLayout::Rgb565());
    FillRandom(picture, rng);
    WindowPicture drawer;
    for (const RECT box : {RECT{0, 0, 40, 30}, RECT{0, 0, 31, 23}, RECT{0, 0, 40, 30}, RECT{0, 0, 20, 15}}) {
        Pixels window(40, 30, PixelLayout::Xrgb8888());
        drawer.Draw(picture.view, window.view, box);
        for (int y = 0; y < box.bottom; ++y)
            for (int x = 0; x < box.right; ++x)
                ASSERT_EQ(
                    platform::ReadRaw(window.view, x, y),
                    platform::ReadRgb(picture.view, NearestOf(x, 20, box.Width()), NearestOf(y, 15, box.Height())))
                    << "box " << box.right << " x " << box.bottom << ", pixel (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, WindowPictureForms, ::testing::ValuesIn(test_support::kInstructionSets),
                         test_support::InstructionSetName);

} // namespace
