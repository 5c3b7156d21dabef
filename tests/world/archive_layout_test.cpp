// Archive images after the display changes its pixel format: the drawing routine is bound
// again and every image is brought into the new layout from its stored pixels.
#include "world/archive_bytes.h"
#include "world/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using scene::SceneTest;

std::vector<std::uint16_t> PixelsOf(std::span<const std::uint16_t> pixels)
{
    return {pixels.begin(), pixels.end()};
}

TEST(TileDataLayout, EveryLayoutComesFromTheStoredPixels)
{
    // Green with its lowest bit set, which 5-5-5 cannot hold, red, and the transparent white.
    const std::vector<std::uint16_t> stored{0x07E0, 0x0020, 0xF800, 0xFFFF};
    TImageSlots slots;
    ReadArchiveBytes(TArchiveBytes().Image(4, 1, stored).Bytes(), 1, 0, 1, false, slots);
    TTileData& image = *slots[0];
    const std::vector<std::uint16_t> converted{0x03E0, 0x0000, 0x7C00, 0x7FFF};
    EXPECT_EQ(PixelsOf(image.Pixels()), converted);
    image.SetLayout(true);
    EXPECT_EQ(PixelsOf(image.Pixels()), stored);
    image.SetLayout(false);
    image.SetLayout(false);
    EXPECT_EQ(PixelsOf(image.Pixels()), converted);
    EXPECT_EQ(PixelsOf(image.StoredPixels()), stored);
}

class DisplayChangeTest : public SceneTest {
  protected:
    // Loads one red pixel beside one green pixel whose lowest green bit is set.
    void LoadImage()
    {
        file = std::make_unique<TScratchFile>("layout", ".Dat", TArchiveBytes().Image(2, 1, {0xF800, 0x07E0}).Bytes());
        ASSERT_TRUE(world->LoadArchive(file->Name(), 1, 0, 1));
    }
    // As the shell switches the display: surfaces away, Setup again, then tell the world.
    void ChangeDisplay(int bytesPerPixel, const platform::PixelLayout* mode16 = nullptr)
    {
        Display->ReleaseSurfaces();
        if (mode16)
            platform::ddraw_testing::SetModeLayout(16, *mode16);
        ASSERT_TRUE(Display->Setup(Settings(true, bytesPerPixel))) << Display->ErrorText;
        world->DisplayChanged();
        ClearPictures();
    }
    std::vector<std::uint16_t> ImagePixels() const { return PixelsOf(world->GetImage(0, 255)->Pixels()); }
    // The image drawn on the new display, its two pixels read back as 0x00RRGGBB.
    std::vector<std::uint32_t> DrawnColours()
    {
        world->DrawImage(10, 10, world->GetImage(0, 255));
        return {ScreenPixel(10, 10), ScreenPixel(11, 10)};
    }

    std::unique_ptr<TScratchFile> file;
};

TEST_F(DisplayChangeTest, ImagesFollowEveryChangeOfPixelFormat)
{
    LoadImage();
    ASSERT_EQ(Display->PixelCode, 2);
    EXPECT_EQ(ImagePixels(), (std::vector<std::uint16_t>{0xF800, 0x07E0}));

    ChangeDisplay(4);
    EXPECT_EQ(world->DrawImageRoutine, &TMainSystem::DrawImage32);
    EXPECT_EQ(ImagePixels(), (std::vector<std::uint16_t>{0x7C00, 0x03E0}));
    EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{0xF80000, 0x00F800}));

    // Back on 5-6-5 the low green bit is there again: it came from the stored pixels.
    ChangeDisplay(2);
    EXPECT_EQ(world->DrawImageRoutine, &TMainSystem::DrawImage16);
    EXPECT_EQ(ImagePixels(), (std::vector<std::uint16_t>{0xF800, 0x07E0}));
    EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00}));

    const platform::PixelLayout rgb555 = platform::PixelLayout::Rgb555();
    ChangeDisplay(2, &rgb555);
    ASSERT_EQ(Display->PixelCode, 3);
    EXPECT_EQ(world->DrawImageRoutine, &TMainSystem::DrawImage16);
    EXPECT_EQ(ImagePixels(), (std::vector<std::uint16_t>{0x7C00, 0x03E0}));
    EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00}));
}

} // namespace
