// DrawMap: the background, the map's cells back to front and each actor after its row.
#include "actors/Mirage.h"
#include "world/OvMain.h"
#include "world/Projection.h"
#include "world/SceneRules.h"

#include <limits>

namespace {

constexpr int kSceneRows = 71;
constexpr int kCellsPerRow = 27;

// The cell at (column, row), or one with every layer 0 outside the map. Cells of a
// scrolled-away view can lie outside 32 bits; they are outside every map too.
const TMapCell& CellOrEmpty(const TMap* map, std::int64_t column, std::int64_t row)
{
    static constexpr TMapCell kEmpty{};
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (!map || column < lo || column > hi || row < lo || row > hi)
        return kEmpty;
    const TMapCell* cell = map->FindCell(std::int32_t(column), std::int32_t(row));
    return cell ? *cell : kEmpty;
}

} // namespace

void TMainSystem::DrawMap(std::int32_t vx, std::int32_t vy)
{
    // 64 bits: the view origin is unbounded, and its top-left corner lies 464/324 beyond it.
    const std::int64_t ox = std::int64_t(vx) - kViewAnchorX;
    const std::int64_t oy = std::int64_t(vy) - kViewAnchorY;
    const std::int64_t m = MapWidth();
    const std::int64_t c0 = projection::ColumnAt(m, ox, oy);
    const std::int64_t r0 = projection::RowAt(m, ox, oy);
    // The coarse inverse lands within a cell or two of the corner, so these stay small.
    const std::int32_t dx = std::int32_t(projection::CellX(c0, r0) - ox);
    const std::int32_t dy = std::int32_t(projection::CellY(m, c0, r0) - oy);

    DrawBackground();
    const TMap* map = Map.get();
    for (std::int32_t i = 0; i < kSceneRows; ++i) {
        std::int32_t sx = dx - scene_rules::kAnchorLeft + (i % 2 == 1 ? 32 : 0);
        const std::int32_t sy = dy - scene_rules::kAnchorUp + 12 * i;
        std::int64_t c = c0 - i / 2;
        std::int64_t r = r0 + (i + 1) / 2;
        for (int j = 0; j < kCellsPerRow; ++j, sx += 64, ++c, ++r) {
            // The layers as GetCell gives them, from one look-up of the cell.
            const scene_rules::TCellDrawing drawing = scene_rules::CellDrawing(CellOrEmpty(map, c, r), FrameCount);
            if (drawing.DrawGround)
                DrawTile(sx, sy - drawing.GroundRise, drawing.Ground, false);
            if (drawing.DrawOverlay)
                DrawTile(sx, sy - drawing.OverlayRise, drawing.Overlay, false);
        }
        DrawActorsOfRow(ox, oy, sy);
    }
}

void TMainSystem::DrawActorsOfRow(std::int64_t ox, std::int64_t oy, std::int32_t sy)
{
    // The offsets wrap for far views; an actor's position wraps back by the same amount, so
    // its screen position comes out right whenever it is near the screen.
    const std::int32_t offsetX = std::int32_t(-ox);
    const std::int32_t offsetY = std::int32_t(-oy);
    for (std::unique_ptr<TMirage>& actor : Actors) {
        if (!actor)
            continue;
        const std::int64_t foot = actor->Y - oy;
        if (foot + 12 <= sy && foot + 24 > sy)
            actor->Draw(offsetX, offsetY, true);
    }
}
