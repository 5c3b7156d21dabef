// effectgen <out.bmp>...: writes the ice ball effect bitmap to every path given.
#include "ice_ball.h"

#include "files/image.h"

#include <cstdio>
#include <exception>

namespace {

// Copies pixel by pixel with alpha fixed at 255, since the source has none; EncodeBmp24 drops it
// again.
orvo_image::RgbaImage ToRgba(const effectgen::Picture& picture)
{
    orvo_image::RgbaImage out(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const effectgen::Rgb& c = picture.At(x, y);
            out.At(x, y) = {c.r, c.g, c.b, 255};
        }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: effectgen <out.bmp>...\n");
        return 2;
    }
    try {
        // Encoded once, so each path gets the same bytes. An exception ends the loop: paths
        // already written stay, later ones are not tried, and the exit code is 1.
        const auto bytes = orvo_image::EncodeBmp24(ToRgba(effectgen::DrawIceBall()));
        for (int i = 1; i < argc; ++i)
            orvo_image::WriteFileAtomically(argv[i], bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "effectgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
