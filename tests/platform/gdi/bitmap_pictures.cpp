// Test helper: the 3x2 pictures shared by the loading and stretch tests.
#include "bitmap_pictures.h"

namespace gdi_test {

// Describes one 3x2 picture in seven pixel formats and pairs each with the colours and depth that
// loading must give. Tests pick entries by position, so a new case belongs at the end.
std::vector<PictureCase> SmallPictures()
{
    const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    std::vector<PictureCase> cases;

    BmpPicture indexed = MakePicture(3, 2, 8);
    indexed.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    indexed.pixels = {1, 2, 3, 4, 0, 5};
    cases.push_back({"8 bits", indexed, colours, 8});

    BmpPicture nibbles = indexed;
    nibbles.bitCount = 4;
    // The ten added entries have a colour that no expected list contains, so a misread index shows
    // up.
    nibbles.palette.resize(16, 0x123456);
    cases.push_back({"4 bits", nibbles, colours, 8});

    BmpPicture mono = MakePicture(3, 2, 1);
    mono.palette = {0x000000, 0xFFFFFF};
    mono.pixels = {1, 0, 1, 0, 1, 1};
    cases.push_back({"1 bit", mono, {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF}, 8});

    BmpPicture words555 = MakePicture(3, 2, 16);
    words555.pixels = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x4210};
    // Five bits widen by repeating their top bits: grey 16 becomes 16 * 8 + 16 / 4 = 132, or 0x84.
    cases.push_back({"16 bits 5-5-5", words555, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x848484}, 16});

    BmpPicture words565 = MakePicture(3, 2, 16);
    words565.bitfields = true;
    words565.masks = {0xF800, 0x07E0, 0x001F};
    words565.pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    // Green has six bits here: 32 * 4 + 32 / 16 = 130, or 0x82, between two 0x84.
    cases.push_back({"16 bits 5-6-5", words565, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x848284}, 16});

    BmpPicture triples = MakePicture(3, 2, 24);
    triples.pixels = colours;
    cases.push_back({"24 bits", triples, colours, 24});

    BmpPicture quads = MakePicture(3, 2, 32);
    quads.pixels = colours;
    cases.push_back({"32 bits", quads, colours, 32});
    return cases;
}

} // namespace gdi_test
