// Comparing a drawn frame with its golden picture: on a difference the failure names the
// frame that came out and a picture of where the two differ.
#pragma once

#include "files/image.h"
#include "platform/types.h"

#include <algorithm>

#include <filesystem>
#include <string>

namespace frame_compare {

// Empty when the two PNG files hold the same pixels; otherwise what differs, with a
// difference picture written beside `actual` (differing pixels red over a faded copy).
inline std::string Difference(const std::filesystem::path& golden, const std::filesystem::path& actual)
{
    const orvo_image::RgbaImage want = orvo_image::ReadPng(golden);
    const orvo_image::RgbaImage got = orvo_image::ReadPng(actual);
    if (want.width != got.width || want.height != got.height)
        return actual.string() + " is " + std::to_string(got.width) + " x " + std::to_string(got.height) +
               ", the golden " + golden.string() + " " + std::to_string(want.width) + " x " +
               std::to_string(want.height);
    orvo_image::RgbaImage diff(got.width, got.height);
    long differing = 0;
    RECT box{got.width, got.height, -1, -1};
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const orvo_image::Rgba g = got.At(x, y);
            if (g == want.At(x, y)) {
                diff.At(x, y) = {std::uint8_t(g.r / 4), std::uint8_t(g.g / 4), std::uint8_t(g.b / 4), 255};
                continue;
            }
            diff.At(x, y) = {255, 0, 0, 255};
            ++differing;
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                   std::max<LONG>(box.bottom, y)};
        }
    if (differing == 0)
        return {};
    std::filesystem::path diffPath = actual;
    diffPath.replace_extension(".diff.png");
    orvo_image::WritePng(diffPath, diff);
    return std::to_string(differing) + " pixels differ, within (" + std::to_string(box.left) + ", " +
           std::to_string(box.top) + ")-(" + std::to_string(box.right) + ", " + std::to_string(box.bottom) +
           "): drawn " + actual.string() + ", golden " + golden.string() + ", difference " + diffPath.string();
}

} // namespace frame_compare
