// The bitmap writer's general form: input it cannot write is refused. What it writes, every depth
// and row order, reads back through the game's loader in tests/integration/bitmap_read_back_test.cpp.
#include "files/image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvo_image::BmpLayout;

TEST(BmpLayoutWriter, RefusesDepthsAndPixelCountsItCannotWrite)
{
    struct Case {
        const char* what;
        int bits, width, height;
        std::size_t pixels;
    };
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
