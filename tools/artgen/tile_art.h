// The drawing job for one catalogue tile and the tile families that know how to draw it.
#pragma once

#include "image.h"
#include "scene.h"
#include "tile_table.h"

namespace artgen {

struct TileJob {
    int Index;
    const TArtTile& Art;
    TileArea Area;
    RenderOptions Options; // anchor of the tile's world origin; outline settings
};

// Each returns false when the tile's kind is not one of its family.
bool DrawGroundTile(const TileJob& job);
bool DrawGroundPiece(const TileJob& job);
bool DrawBuildingTile(const TileJob& job);
bool DrawRoofTile(const TileJob& job);
bool DrawStandingObject(const TileJob& job);
bool DrawInteriorTile(const TileJob& job);
bool DrawFurniture(const TileJob& job);

// Shared pieces.
Solid GroundSlab(Shader paint);
void RenderObjects(const TileJob& job, const Scene& scene, int firstObject);
// Distance from a point of the cell to one of its edges or, for a corner, to the nearer of its two edges.
float EdgeDistance(Facing facing, float x, float y);

} // namespace artgen
