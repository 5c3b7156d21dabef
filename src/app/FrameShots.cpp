// Writing presented frames as PNG.
#include "app/FrameShots.h"

#include "files/image.h"
#include "platform/ddraw/shown_picture.h"
#include "platform/diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// The game's art comes from 8-bit sheets, and most frames use a few hundred colours at most:
// those are written with a colour table, a quarter of the size. The table is in colour order,
// so the same frame always gives the same file.
bool IndexColours(int width, int height, const std::vector<std::uint32_t>& rgb, orvo_image::IndexedImage& indexed)
{
    std::vector<std::uint32_t> colours(rgb);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    if (colours.size() > 256)
        return false;
    indexed = orvo_image::IndexedImage(width, height);
    std::copy(colours.begin(), colours.end(), indexed.palette.begin());
    indexed.colours = int(colours.size());
    for (std::size_t i = 0; i < rgb.size(); ++i)
        indexed.indices[i] = std::uint8_t(std::lower_bound(colours.begin(), colours.end(), rgb[i]) - colours.begin());
    return true;
}

} // namespace

std::string TFrameShots::FileName(std::int32_t frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06d.png", int(frame));
    return name;
}

void TFrameShots::FramePresented(IDirectDraw7* display, std::int32_t frame)
{
    if (Enabled() && every_ > 0 && frame % every_ == 0)
        Take(display, frame);
}

void TFrameShots::LastFrame(IDirectDraw7* display, std::int32_t frame)
{
    if (Enabled() && frame > 0 && frame != lastTaken_)
        Take(display, frame);
}

void TFrameShots::Take(IDirectDraw7* display, std::int32_t frame)
{
    if (!ok_)
        return;
    lastTaken_ = frame;
    const platform::PictureCopy shown = platform::ShownPicture(display);
    if (shown.width <= 0 || shown.height <= 0)
        return;
    const std::vector<std::uint32_t> rgb = shown.Rgb();
    const std::filesystem::path path = std::filesystem::path(folder_) / FileName(frame);
    try {
        std::filesystem::create_directories(folder_);
        orvo_image::IndexedImage indexed;
        if (IndexColours(shown.width, shown.height, rgb, indexed)) {
            orvo_image::WritePng(path, indexed);
        } else {
            orvo_image::RgbaImage picture(shown.width, shown.height);
            for (std::size_t i = 0; i < rgb.size(); ++i)
                picture.pixels[i] = {std::uint8_t(rgb[i] >> 16), std::uint8_t(rgb[i] >> 8), std::uint8_t(rgb[i]), 255};
            orvo_image::WritePng(path, picture);
        }
    } catch (const std::exception& e) {
        // One line, then no more shots: the same reason would stop every later one.
        platform::ReportProblem(std::string("--shots: ") + e.what());
        ok_ = false;
    }
}
