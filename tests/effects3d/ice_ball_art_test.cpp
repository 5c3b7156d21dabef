// The generated ice ball bitmap: 24 bits, a bright bluish core, black beyond its rim.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct Pixel {
    int r = 0, g = 0, b = 0;
    int Brightest() const { return std::max({r, g, b}); }
};

class IceBallArtTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const std::string path = std::string(ORVO_ASSET_DIR) + "/ice_ball.bmp";
        bitmap_ = static_cast<HBITMAP>(
            LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap_, nullptr) << path;
        ASSERT_NE(GetObjectA(bitmap_, sizeof(info_), &info_), 0);
    }
    void TearDown() override
    {
        if (bitmap_)
            DeleteObject(bitmap_);
    }

    // (x, y) from the picture's top-left.
    Pixel At(int x, int y) const
    {
        const auto* row = static_cast<const std::uint8_t*>(info_.bmBits) +
                          std::ptrdiff_t(info_.bmHeight - 1 - y) * info_.bmWidthBytes;
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    }

    HBITMAP bitmap_ = nullptr;
    BITMAP info_{};
};

TEST_F(IceBallArtTest, IsASquareTwentyFourBitPictureAboutHalfAFigureHigh)
{
    EXPECT_EQ(info_.bmBitsPixel, 24);
    EXPECT_EQ(info_.bmWidth, info_.bmHeight);
    EXPECT_GE(info_.bmWidth, 24);
    EXPECT_LE(info_.bmWidth, 40);
}

TEST_F(IceBallArtTest, CoreIsBrightBluishWhite)
{
    const int c = info_.bmWidth / 2;
    const Pixel core = At(c, c);
    EXPECT_GE(core.Brightest(), 240);
    EXPECT_GE(core.b, core.r);
    EXPECT_GE(core.r, 180); // white, not plain blue
}

// Its brightness is also its transparency: it must fall off steadily and reach black at the
// rim, so the glow is soft and the square's corners vanish.
TEST_F(IceBallArtTest, BrightnessFadesFromTheCoreToBlackAtTheRim)
{
    const int size = info_.bmWidth;
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const Pixel p = At(x, y);
            if (d >= centre + 0.75) {
                EXPECT_EQ(p.Brightest(), 0) << x << ", " << y;
            } else {
                EXPECT_GE(p.b, p.r) << "bluish at " << x << ", " << y;
            }
        }
    // Along each axis the brightness never rises going outward.
    const int c = size / 2;
    for (int step = 1; c + step < size; ++step) {
        EXPECT_LE(At(c + step, c).Brightest(), At(c + step - 1, c).Brightest()) << "right, step " << step;
        EXPECT_LE(At(c, c + step).Brightest(), At(c, c + step - 1).Brightest()) << "down, step " << step;
    }
    // A wide halo, not just a dot: halfway out it still glows.
    EXPECT_GE(At(c + size / 4, c).Brightest(), 60);
}

} // namespace
