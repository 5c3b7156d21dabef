// Hand-set pixel art for the cursor and a shaded marker diamond.
#include "interface_pieces.h"

#include <cmath>
#include <cstdlib>

namespace artgen {

// Paints the two interface pictures as palette indices into an area the caller supplies:
// DrawCursor copies a character map, while DrawMarker computes a diamond pixel by pixel. Pixels
// outside either shape are not written, so the area keeps whatever it held there.
void DrawCursor(const TileArea& area)
{
    // 'o' outline, 'w' white, 'g' light grey; the top-left pixel is the hot spot.
    static constexpr const char* kArrow[18] = {
        "o.................", "oo................", "owo...............", "owwo..............", "owwwo.............",
        "owwwwo............", "owwwwwo...........", "owwwwwwo..........", "owwwwwwwo.........", "owwwwwwwwo........",
        "owwwwwwwwwo.......", "owwwwwwoooo.......", "owwwgowo..........", "owwgo.owo.........", "owgo..owwo........",
        "ogo....owo........", "oo......oo........", "o.................",
    };
    const std::uint8_t outline = SpecialIndex(Special::Outline);
    const std::uint8_t white = SpecialIndex(Special::White);
    const std::uint8_t grey = ShadeIndex(Material::Stone, 0.8f, 0.5f);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            switch (kArrow[y][x]) {
            case 'o':
                area.Put(x, y, outline);
                break;
            case 'w':
                area.Put(x, y, white);
                break;
            case 'g':
                area.Put(x, y, grey);
                break;
            default:
                break;
            }
        }
    }
}

void DrawMarker(const TileArea& area)
{
    // Diamond in the bottom 24 rows, lit from the upper left, with a dark rim.
    const std::uint8_t base = SpecialIndex(Special::Marker);
    const std::uint8_t light = SpecialIndex(Special::MarkerLight);
    const std::uint8_t dark = SpecialIndex(Special::MarkerDark);
    // Ties the diamond to the area's bottom edge whatever its height; an area lower than 24 rows
    // makes this negative.
    const int top = area.Height - 24;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Adding 0.5 samples pixel centres, which keeps the halves mirror images. At x = 1, y
            // = 11 the sum is 30.5/32 + 0.5/12, about 0.995, and is drawn; x = 0 gives about 1.026
            // and is skipped.
            const float dx = std::fabs(float(x) + 0.5f - 32.0f) / 32.0f;
            const float dy = std::fabs(float(y) + 0.5f - 12.0f) / 12.0f;
            const float d = dx + dy;
            if (d > 1.0f)
                continue;
            std::uint8_t colour = base;
            // The rim is tested first, so the light band starts inside it. The equality holds in
            // the upper-left and lower-right quarters, so the band follows those two edges.
            if (d > 0.86f)
                colour = dark;
            else if ((d > 0.72f && (x < 32) == (y < 12)) || d < 0.25f)
                colour = light;
            area.Put(x, top + y, colour);
        }
    }
}

} // namespace artgen
