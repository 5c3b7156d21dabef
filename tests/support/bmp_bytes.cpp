// Test helper: the loader tests' pictures through the tools' bitmap writer.
#include "support/bmp_bytes.h"

#include "files/image.h"

namespace fixture {

std::vector<std::uint8_t> EncodeBmp(const BmpPicture& p)
{
    orvo_image::BmpLayout layout;
    layout.bitCount = p.bitCount;
    layout.topDown = p.topDown;
    layout.countColours = p.countColours;
    layout.bitfields = p.bitfields;
    layout.masks = p.masks;
    return orvo_image::EncodeBmp(p.width, p.height, p.pixels, p.palette, layout);
}

std::vector<std::uint8_t> EncodeBitmapResource(const BmpPicture& picture)
{
    std::vector<std::uint8_t> file = EncodeBmp(picture);
    return std::vector<std::uint8_t>(file.begin() + 14, file.end());
}

} // namespace fixture
