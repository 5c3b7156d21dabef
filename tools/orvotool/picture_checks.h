// What an image editor's save may have done to a picture that the game would show wrongly:
// half-transparent pixels, and the near-black noise a lossy save leaves around the colour key.
#pragma once

#include "files/image.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvotool {

// How far a colour is from the black colour key: its largest component.
inline int DistanceFromKey(const orvo_image::Rgba& p)
{
    return std::max({int(p.r), int(p.g), int(p.b)});
}

// Colours this close to the key, next to it, are what a lossy save leaves of it.
inline constexpr int kNearKeyDistance = 24;

// Pixels neither fully transparent nor fully opaque, by what the tools make of them.
struct HalfTransparent {
    int MadeOpaque = 0;      // alpha 128..254
    int MadeTransparent = 0; // alpha 1..127
};
HalfTransparent CountHalfTransparent(const orvo_image::RgbaImage& picture);

// Whether any pixel is transparent (alpha below the tools' threshold).
bool HasTransparency(const orvo_image::RgbaImage& picture);

// Makes every visible pixel within `distance` of black transparent, so that it becomes the
// key; returns how many. Nothing at distance 0 or below.
int TakeNearKeyAsKey(orvo_image::RgbaImage& picture, int distance);

// The visible pixels within kNearKeyDistance of black that are joined to the key (through
// other such pixels): the boxes a lossy save leaves where the key was. The key is the
// transparent pixels, or in a picture without any, the black ones.
int CountNearKeyNoise(const orvo_image::RgbaImage& picture);

// The warning lines for a sheet or tileset picture called `name` as it was read, once colours
// within `keyDistance` of black are taken as the key (nothing when all is well).
void SheetPictureWarnings(const std::string& name, const orvo_image::RgbaImage& picture, int keyDistance,
                          std::vector<std::string>& lines);

} // namespace orvotool
