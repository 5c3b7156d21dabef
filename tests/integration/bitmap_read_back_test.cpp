// Pictures the files library writes read back through the game's own bitmap loader, pixel for
// pixel: the colour-table and true-colour forms the tools write, and the general form at every
// depth, width and row order.
#include "files/image.h"
#include "support/numbered_image.h"

#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace orvo_image;
using testsupport::Numbered;

TEST(ImageModule, BitmapsReadBackThroughTheGamesLoader)
{
    // Bitmap rows are padded to four bytes. At 8 bits these widths need 3, 1, 0 and 0 bytes of
    // padding; at 24 bits, 1, 3, 0 and 0.
    for (int width : {1, 3, 4, 640}) {
        SCOPED_TRACE(width);
        // With 200 colours the table is shorter than the 256 entries 8 bits can address.
        const IndexedImage indexed = Numbered(width, 3, 200);
        const std::vector<std::uint8_t> bytes = EncodeBmp(indexed);
        HBITMAP bitmap = platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0);
        // A refusal must end the test here, since the bitmap's pixels are dereferenced next.
        ASSERT_NE(bitmap, nullptr) << platform::LastBitmapRefusal();
        const platform::PixelView* view = platform::PixelsOfBitmap(bitmap);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(platform::ReadRgb(*view, x, y), indexed.palette[indexed.At(x, y)]) << x << "," << y;
        // Deleted only after the last read through the view.
        DeleteObject(bitmap);

        RgbaImage colour(width, 2, {10, 20, 30, 255});
        // One odd pixel at the end of the bottom row shows flipped rows even at width 1, and its
        // unequal channels show a swap of red and blue: 200, 100, 50 must read as 0xC86432.
        colour.At(width - 1, 1) = {200, 100, 50, 255};
        const std::vector<std::uint8_t> rgb = EncodeBmp24(colour);
        HBITMAP wide = platform::LoadBitmapFromMemory(rgb.data(), rgb.size(), 0, 0);
        ASSERT_NE(wide, nullptr) << platform::LastBitmapRefusal();
        EXPECT_EQ(platform::ReadRgb(*platform::PixelsOfBitmap(wide), width - 1, 1), 0xC86432u);
        EXPECT_EQ(platform::ReadRgb(*platform::PixelsOfBitmap(wide), 0, 0), 0x0A141Eu);
        DeleteObject(wide);
    }
}

TEST(BmpLayoutWriter, EveryDepthWidthAndRowOrderReadsBackThroughTheGamesLoader)
{
    // A fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 random(12);
    // At 1 bit, widths 7, 8 and 9 lie around a full byte, and 33 needs a fifth byte, which pads
    // the row to eight.
    for (int bits : {1, 4, 8, 24, 32})
        // Widths on both sides of a byte's and a row padding's boundary.
        for (int width : {1, 2, 3, 5, 7, 8, 9, 17, 33})
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, width " << width << (topDown ? ", top down" : ""));
                const int height = 3;
                BmpLayout layout;
                layout.bitCount = bits;
                layout.topDown = topDown;
                std::vector<std::uint32_t> palette;
                // The table is full, 2 to the power of `bits` entries, so every index drawn below
                // has a colour. At 24 and 32 bits it stays empty.
                if (bits <= 8)
                    for (int i = 0; i < 1 << bits; ++i)
                        palette.push_back(random() & 0xFFFFFF);
                std::vector<std::uint32_t> pixels(std::size_t(width) * height);
                // A pixel is a table index up to 8 bits and a 0xRRGGBB colour above, with the top
                // byte zero.
                for (std::uint32_t& p : pixels)
                    p = bits <= 8 ? random() % (1u << bits) : random() & 0xFFFFFF;

                const std::vector<std::uint8_t> file = EncodeBmp(width, height, pixels, palette, layout);
                HBITMAP bitmap = platform::LoadBitmapFromMemory(file.data(), file.size(), 0, 0);
                ASSERT_NE(bitmap, nullptr) << platform::LastBitmapRefusal();
                const platform::PixelView& view = *platform::PixelsOfBitmap(bitmap);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        // The pixels are numbered from the top row in both row orders: `topDown`
                        // may change the file but not the picture read back.
                        const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                        ASSERT_EQ(platform::ReadRgb(view, x, y), bits <= 8 ? palette[p] : p) << x << "," << y;
                    }
                DeleteObject(bitmap);
            }
}

} // namespace
