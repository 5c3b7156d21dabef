// Map pictures: the cells in the game's drawing order (top of the screen first, left to right within a
// screen row), each drawn by the game's own rule for what a cell shows and how high.
#include "preview.h"

#include "background.h"
#include "palette.h"
#include "sheets.h"
#include "tiles.h"
#include "world/Projection.h"
#include "world/SceneRules.h"
#include "world/ScreenLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace mapgen {
namespace {

using artgen::IndexedImage;
using artgen::Rgb;
using artgen::RgbImage;

// A window of world pixels, left/top at (OriginX, OriginY), drawn at Scale (1 or 2 world pixels per
// picture pixel, averaging nothing: the half-size overview samples every other pixel).
class TCanvas {
  public:
    TCanvas(int originX, int originY, int width, int height, int scale)
        : OriginX(originX), OriginY(originY), Scale(scale), Picture(width, height)
    {
        for (int s = 1; s <= artgen::kSheetCount; ++s)
            Sheets.push_back(artgen::BuildSheet(s));
    }

    void FillBackground()
    {
        const RgbImage background = artgen::BuildBackground();
        for (int y = 0; y < Picture.Height(); ++y)
            for (int x = 0; x < Picture.Width(); ++x)
                Picture.Set(x, y,
                            background.At(x * background.Width() / Picture.Width(),
                                          y * background.Height() / Picture.Height()));
    }

    // Tile with its anchor (middle of the bottom edge) at world point (x, y), colour key 0.
    void DrawTile(int x, int y, int tile)
    {
        if (tile < 0 || tile >= kTileCount)
            return;
        const TTileEntry& entry = TileCatalogue[tile];
        const IndexedImage& sheet = Sheets[entry.Sheet - 1];
        const auto& palette = artgen::Palette();
        const int w = entry.Source.right - entry.Source.left;
        const int h = entry.Source.bottom - entry.Source.top;
        const int left = x - (w + 1) / 2 - OriginX;
        const int top = y - h - OriginY;
        for (int ty = 0; ty < h; ++ty) {
            const int py = top + ty;
            if (py % Scale != 0)
                continue;
            for (int tx = 0; tx < w; ++tx) {
                const int px = left + tx;
                if (px % Scale != 0 || !Picture.Contains(px / Scale, py / Scale) || px < 0 || py < 0)
                    continue;
                const std::uint8_t index = sheet.At(entry.Source.left + tx, entry.Source.top + ty);
                if (index != artgen::kTransparent)
                    Picture.Set(px / Scale, py / Scale, palette[index]);
            }
        }
    }

    void Dot(int worldX, int worldY, Rgb colour)
    {
        const int x = (worldX - OriginX) / Scale;
        const int y = (worldY - OriginY) / Scale;
        if (Picture.Contains(x, y))
            Picture.Set(x, y, colour);
    }

    // A ring with a cross, so the start point stands out on any ground.
    void MarkPoint(int worldX, int worldY)
    {
        const Rgb red{230, 30, 30};
        const Rgb white{255, 255, 255};
        for (int d = -14; d <= 14; ++d) {
            Dot(worldX + d, worldY, white);
            Dot(worldX, worldY + d / 2, white);
        }
        for (int a = 0; a < 360; a += 2) {
            // A flat ellipse, like a spot on the ground.
            static constexpr double kPi = 3.14159265358979;
            const double t = a * kPi / 180.0;
            for (int thick = 0; thick < 3 * Scale; ++thick) {
                const double rx = 18 + thick;
                Dot(worldX + int(rx * std::cos(t)), worldY + int(rx * 0.45 * std::sin(t)), red);
            }
        }
    }

    void Outline(int worldLeft, int worldTop, int width, int height, Rgb colour)
    {
        for (int t = 0; t < 2 * Scale; ++t) {
            for (int x = worldLeft; x < worldLeft + width; ++x) {
                Dot(x, worldTop + t, colour);
                Dot(x, worldTop + height - 1 - t, colour);
            }
            for (int y = worldTop; y < worldTop + height; ++y) {
                Dot(worldLeft + t, y, colour);
                Dot(worldLeft + width - 1 - t, y, colour);
            }
        }
    }

    int OriginX;
    int OriginY;
    int Scale;
    RgbImage Picture;
    std::vector<IndexedImage> Sheets;
};

void DrawCells(TCanvas& canvas, const TTownGrid& grid)
{
    const int m = grid.Width();
    struct TOrder {
        int C, R, X, Y;
    };
    std::vector<TOrder> order;
    order.reserve(std::size_t(grid.Width()) * std::size_t(grid.Height()));
    for (int r = 0; r < grid.Height(); ++r)
        for (int c = 0; c < grid.Width(); ++c)
            order.push_back({c, r, int(projection::CellX(c, r)), int(projection::CellY(m, c, r))});
    std::sort(order.begin(), order.end(),
              [](const TOrder& a, const TOrder& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });

    // A still picture: the animated ground shows its first frame.
    constexpr std::int32_t kStillFrame = 0;
    for (const TOrder& o : order) {
        const scene_rules::TCellDrawing drawing = scene_rules::CellDrawing(grid.At(o.C, o.R), kStillFrame);
        const int ax = o.X - scene_rules::kAnchorLeft;
        const int ay = o.Y - scene_rules::kAnchorUp;
        if (drawing.DrawGround)
            canvas.DrawTile(ax, ay - drawing.GroundRise, drawing.Ground);
        if (drawing.DrawOverlay)
            canvas.DrawTile(ax, ay - drawing.OverlayRise, drawing.Overlay);
    }
}

} // namespace

RgbImage RenderView(const TTownGrid& grid, int viewX, int viewY)
{
    TCanvas canvas(viewX - kViewAnchorX, viewY - kViewAnchorY, kScreenWidth, kScreenHeight, 1);
    canvas.FillBackground();
    DrawCells(canvas, grid);
    canvas.MarkPoint(kCharacterStart.x, kCharacterStart.y);
    return canvas.Picture;
}

RgbImage RenderOverview(const TTownGrid& grid)
{
    const int m = grid.Width();
    // Reference points span x 0 .. 32 (w + h - 2) and y 12 .. 12 (w + h - 1); tiles reach up to 220 above.
    const int left = -160;
    const int top = -300;
    const int right = 32 * (grid.Width() + grid.Height()) + 160;
    const int bottom = 12 * (m + grid.Height()) + 40;
    constexpr int kScale = 2;
    TCanvas canvas(left, top, (right - left) / kScale, (bottom - top) / kScale, kScale);
    canvas.FillBackground();
    DrawCells(canvas, grid);
    canvas.MarkPoint(kCharacterStart.x, kCharacterStart.y);
    canvas.Outline(kViewStartX - kViewAnchorX, kViewStartY - kViewAnchorY, kScreenWidth, kScreenHeight,
                   artgen::Rgb{255, 220, 40});
    return canvas.Picture;
}

} // namespace mapgen
