// The preview goes through the tools' shared picture module, opaque pixel for pixel.
#include "picture_export.h"

#include <algorithm>
#include <cctype>

namespace chargen {

// Converts a Picture to the shared module's RGBA image and saves it in the format the file name
// asks for. ToRgba sets alpha to 255 throughout, so no pixel is see-through.
orvo_image::RgbaImage ToRgba(const Picture& picture)
{
    orvo_image::RgbaImage out(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.At(x, y);
            out.At(x, y) = {c.R, c.G, c.B, 255};
        }
    return out;
}

void WritePicture(const std::string& path, const Picture& picture)
{
    std::string lower = path;
    // Only this copy is lowered, so the file keeps its name as given. The unsigned char parameter
    // matters because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
    const orvo_image::RgbaImage image = ToRgba(picture);
    orvo_image::WriteFileAtomically(path, png ? orvo_image::EncodePng(image) : orvo_image::EncodeBmp24(image));
}

} // namespace chargen
