// Copies pixel for pixel; the sheets keep all 256 table entries, the game's palette.
#include "picture_export.h"

namespace artgen {

// Converts the generator's own pictures to the shared picture types. Sheets keep their pixel
// indexes and gain a packed colour table, while full-colour pictures become RGBA with every pixel
// opaque.
orvo_image::IndexedImage ToIndexed(const IndexedImage& image, const std::array<Rgb, 256>& palette)
{
    orvo_image::IndexedImage out(image.Width(), image.Height());
    out.indices = image.Pixels();
    out.colours = 256;
    // Packs red in the high byte, so {22, 38, 18} becomes 0x162612.
    for (std::size_t i = 0; i < palette.size(); ++i)
        out.palette[i] = std::uint32_t(palette[i].R) << 16 | std::uint32_t(palette[i].G) << 8 | palette[i].B;
    return out;
}

orvo_image::RgbaImage ToRgba(const RgbImage& image)
{
    orvo_image::RgbaImage out(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.At(x, y);
            out.At(x, y) = {c.R, c.G, c.B, 255};
        }
    return out;
}

} // namespace artgen
