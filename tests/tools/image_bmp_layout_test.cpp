// The bitmap writer's general form: rows packed below a byte, padded and stored either way up
// read back pixel for pixel through the game's loader, and input it cannot write is refused.
#include "files/image.h"

#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using orvo_image::BmpLayout;

// Encodes random pixels for each depth, width and row order, loads the bytes as a bitmap and
// compares pixel by pixel. BMP rows are padded to four bytes, so at 1 bit a width of 33 takes five
// bytes and is stored in eight.
TEST(BmpLayoutWriter, EveryDepthWidthAndRowOrderReadsBackThroughTheGamesLoader)
{
    std::mt19937 random(12);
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
                // Up to 8 bits the pixels are palette indices, so the palette gets all 2, 16 or
                // 256 entries; at 24 and 32 bits it stays empty and each pixel is its own colour.
                if (bits <= 8)
                    for (int i = 0; i < 1 << bits; ++i)
                        palette.push_back(random() & 0xFFFFFF);
                std::vector<std::uint32_t> pixels(std::size_t(width) * height);
                for (std::uint32_t& p : pixels)
                    p = bits <= 8 ? random() % (1u << bits) : random() & 0xFFFFFF;

                const std::vector<std::uint8_t> file = orvo_image::EncodeBmp(width, height, pixels, palette, layout);
                HBITMAP bitmap = platform::LoadBitmapFromMemory(file.data(), file.size(), 0, 0);
                // Must stop the test here, since the next line dereferences what the bitmap gives.
                ASSERT_NE(bitmap, nullptr) << platform::LastBitmapRefusal();
                const platform::PixelView& view = *platform::PixelsOfBitmap(bitmap);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                        // Row 0 is the top row in both orders, so the expected pixel does not
                        // depend on topDown.
                        ASSERT_EQ(platform::ReadRgb(view, x, y), bits <= 8 ? palette[p] : p) << x << "," << y;
                    }
                DeleteObject(bitmap);
            }
}

TEST(BmpLayoutWriter, RefusesDepthsAndPixelCountsItCannotWrite)
{
    struct Case {
        const char* what;
        int bits, width, height;
        std::size_t pixels;
    };
    // The depth cases pass the right count, 2 x 2 = 4, leaving only the depth to refuse. A 4 x 4
    // picture needs 16 pixels, so 15 and 17 miss by one on either side.
    const Case cases[] = {
        {"2 bits a pixel", 2, 2, 2, 4},   {"0 bits a pixel", 0, 2, 2, 4},   {"64 bits a pixel", 64, 2, 2, 4},
        {"too few pixels", 24, 4, 4, 15}, {"too many pixels", 8, 4, 4, 17}, {"negative width", 8, -2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpLayout layout;
        layout.bitCount = c.bits;
        EXPECT_THROW(orvo_image::EncodeBmp(c.width, c.height, std::vector<std::uint32_t>(c.pixels), {}, layout),
                     orvo_image::ImageError);
    }
}

} // namespace
