// Counting what an editor's save did to a picture, before the tools decide each pixel.
#include "picture_checks.h"

#include "sheets_quantise.h"

#include <algorithm>

namespace orvotool {

// Examines pictures for traces of an editor's save and words the findings as warnings. Alpha is
// split at kOpaqueAlpha throughout, and near-black is measured with DistanceFromKey.
// SheetPictureWarnings combines the checks: it counts half-transparent pixels in the picture as
// given, applies the key distance to a copy, and then looks for near-key noise in that copy.
HalfTransparent CountHalfTransparent(const orvo_image::RgbaImage& picture)
{
    HalfTransparent count;
    for (const orvo_image::Rgba& p : picture.pixels) {
        if (p.a == 0 || p.a == 255)
            continue;
        if (p.a >= kOpaqueAlpha)
            ++count.MadeOpaque;
        else
            ++count.MadeTransparent;
    }
    return count;
}

bool HasTransparency(const orvo_image::RgbaImage& picture)
{
    return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [](const orvo_image::Rgba& p) { return p.a < kOpaqueAlpha; });
}

// Changes the picture in place and returns how many pixels it cleared. Pixels already transparent
// are neither touched nor counted, and a distance of zero or less does nothing.
int TakeNearKeyAsKey(orvo_image::RgbaImage& picture, int distance)
{
    if (distance <= 0)
        return 0;
    int taken = 0;
    for (orvo_image::Rgba& p : picture.pixels)
        if (p.a >= kOpaqueAlpha && DistanceFromKey(p) <= distance)
            p = {0, 0, 0, 0}, ++taken;
    return taken;
}

int CountNearKeyNoise(const orvo_image::RgbaImage& picture)
{
    const bool alpha = HasTransparency(picture);
    // What counts as key depends on the whole picture: with any transparency it is the transparent
    // pixels, so an opaque black one can be noise; without, it is the exact key colour.
    const auto isKey = [&](const orvo_image::Rgba& p) { return alpha ? p.a < kOpaqueAlpha : DistanceFromKey(p) == 0; };
    const auto isNoise = [&](const orvo_image::Rgba& p) { return !isKey(p) && DistanceFromKey(p) <= kNearKeyDistance; };
    // A flood from every key pixel through the near-black ones, four neighbours a step.
    std::vector<std::uint8_t> reached(picture.pixels.size(), 0);
    // Starts with the key pixels, so dark pixels with no near-black path to the key are left out
    // as part of the drawing.
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        if (isKey(picture.pixels[i]))
            todo.push_back(i);
    int count = 0;
    const std::size_t width = std::size_t(picture.width);
    while (!todo.empty()) {
        const std::size_t at = todo.back();
        todo.pop_back();
        const std::size_t x = at % width;
        // A neighbour beyond the edge is replaced by the pixel itself, which the loop skips. In a
        // picture 4 wide, pixel 4 has x = 0, so its left neighbour becomes 4, while right is 5 and
        // up is 0.
        const std::size_t next[4] = {x > 0 ? at - 1 : at, x + 1 < width ? at + 1 : at, at >= width ? at - width : at,
                                     at + width < picture.pixels.size() ? at + width : at};
        for (std::size_t n : next)
            if (n != at && !reached[n] && isNoise(picture.pixels[n])) {
                // Marked when queued rather than when taken out, so a pixel reached from two sides
                // is counted once.
                reached[n] = 1;
                ++count;
                todo.push_back(n);
            }
    }
    return count;
}

void SheetPictureWarnings(const std::string& name, const orvo_image::RgbaImage& picture, int keyDistance,
                          std::vector<std::string>& lines)
{
    const HalfTransparent half = CountHalfTransparent(picture);
    orvo_image::RgbaImage keyed = picture;
    TakeNearKeyAsKey(keyed, keyDistance);
    if (half.MadeOpaque > 0 || half.MadeTransparent > 0)
        lines.push_back(name + ": " + std::to_string(half.MadeOpaque) + " half-transparent pixels made opaque and " +
                        std::to_string(half.MadeTransparent) +
                        " made transparent (the game draws a pixel or not, at alpha 128 and above)");
    // Noise lies within kNearKeyDistance by definition, so the suggested distance covers it and is
    // always larger than the one just tried or equal to that limit.
    if (const int noise = CountNearKeyNoise(keyed); noise > 0)
        lines.push_back(name + ": " + std::to_string(noise) +
                        " near-black pixels around the colour key stay visible, as boxes where the key was (a "
                        "lossy save such as JPEG?); --key-distance " +
                        std::to_string(std::max(keyDistance + 1, kNearKeyDistance)) + " takes them as the key");
}

} // namespace orvotool
