// Draws every catalogue tile of a sheet at its rectangle, then the interface pieces.
#include "sheets.h"

#include "catalogue/TileCatalogue.h"
#include "interface_pieces.h"
#include "tile_art.h"

#include <stdexcept>
#include <string>

namespace artgen {
namespace {

// Standing objects of sheet 3 are drawn 7 pixels above their cell's anchor, so their world origin lies that
// far below the tile's bottom edge.
constexpr int kStandingObjectLift = 7;

void DrawCatalogueTile(IndexedImage& sheet, int index)
{
    const TTileEntry& entry = TileCatalogue[index];
    const TArtTile& art = kArtTiles[index];
    TileJob job{index, art,
                TileArea{&sheet, entry.Source.left, entry.Source.top, entry.Source.Width(), entry.Source.Height()},
                RenderOptions{}};
    job.Options.AnchorX = entry.Source.Width() / 2;
    job.Options.AnchorY = entry.Source.Height();
    if (entry.Sheet == 3 && art.Kind != TileKind::Marker)
        job.Options.AnchorY += kStandingObjectLift;
    if (art.Kind == TileKind::Marker) {
        DrawMarker(job.Area);
        return;
    }
    const bool drawn = DrawGroundTile(job) || DrawGroundPiece(job) || DrawBuildingTile(job) || DrawRoofTile(job) ||
                       DrawStandingObject(job) || DrawInteriorTile(job) || DrawFurniture(job);
    if (!drawn)
        throw std::logic_error("no drawing for tile " + std::to_string(index) + " (" + art.Name + ")");
}

} // namespace

IndexedImage BuildSheet(int sheet)
{
    IndexedImage image(kSheetWidth, kSheetHeight);
    for (int index = 0; index < kTileCount; ++index) {
        if (TileCatalogue[index].Sheet == sheet)
            DrawCatalogueTile(image, index);
    }
    if (sheet == 3)
        DrawCursor(TileArea{&image, kCursorLeft, kCursorTop, kCursorSize, kCursorSize});
    return image;
}

} // namespace artgen
