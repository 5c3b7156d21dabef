// The standing test of the character's footprint and the search for where it starts.
#include "world/StartPoint.h"

#include "actors/Rounding.h"
#include "world/TileData.h"

#include <algorithm>
#include <cmath>

namespace start_point {

TFootprint FootprintOf(const TTileData* shadow)
{
    return shadow ? TFootprint{shadow->MaxX(), shadow->MaxY()} : TFootprint{};
}

bool CanStandAt(const TMap& map, float x, float y, TFootprint footprint)
{
    const std::int32_t fw = footprint.Width;
    const std::int32_t fh = footprint.Height;
    const float probes[5][2] = {
        {x + float(fw / 2), y + float(fh / 2)},
        {x + float(fw / 4), y},
        {x + float(fw - fw / 4), y},
        {x + float(fw / 4), y - float(fh)},
        {x + float(fw - fw / 4), y - float(fh)},
    };
    std::int32_t columns[5];
    std::int32_t rows[5];
    for (int i = 0; i < 5; ++i) {
        // Narrowed as the world's own CellAt narrows: only points far off every map wrap.
        const projection::TCellPos cell = projection::CellAt(map.Width(), Nearest(probes[i][0]), Nearest(probes[i][1]));
        columns[i] = std::int32_t(cell.Column);
        rows[i] = std::int32_t(cell.Row);
    }
    for (int i = 1; i < 5; ++i) {
        if (!map.CanStep(columns[0], rows[0], columns[i], rows[i]))
            return false;
    }
    return true;
}

projection::TCellPos CellUnder(const TMap& map, POINT point)
{
    return projection::CellAt(map.Width(), point.x, point.y);
}

bool IsOnMap(const TMap& map, POINT point)
{
    const projection::TCellPos cell = CellUnder(map, point);
    return cell.Column >= 0 && cell.Row >= 0 && cell.Column < map.Width() && cell.Row < map.Height();
}

POINT CellMiddle(const TMap& map, std::int32_t column, std::int32_t row)
{
    return {std::int32_t(projection::CellX(column, row) - 32),
            std::int32_t(projection::CellY(map.Width(), column, row) - 36)};
}

namespace {

double DistanceSquared(POINT a, POINT b)
{
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    return dx * dx + dy * dy;
}

// No cell r rings (in columns and rows) away from another has its middle nearer to it than
// this: a step in both column and row at once costs at least 22.4 pixels on the screen.
constexpr double kRingDistance = 22.0;

} // namespace

std::optional<POINT> NearestStandable(const TMap& map, TFootprint footprint, POINT point)
{
    const std::int64_t width = map.Width();
    const std::int64_t height = map.Height();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const projection::TCellPos under = CellUnder(map, point);
    const std::int64_t oc = std::clamp<std::int64_t>(under.Column, 0, width - 1);
    const std::int64_t orow = std::clamp<std::int64_t>(under.Row, 0, height - 1);
    // How far the ring search's centre is from the point itself.
    const double slack = std::sqrt(DistanceSquared(point, CellMiddle(map, std::int32_t(oc), std::int32_t(orow))));
    const std::int64_t lastRing = std::max({oc, width - 1 - oc, orow, height - 1 - orow});

    std::optional<POINT> best;
    double bestDistance = 0.0;
    const auto consider = [&](std::int64_t column, std::int64_t row) {
        const POINT middle = CellMiddle(map, std::int32_t(column), std::int32_t(row));
        const double distance = DistanceSquared(point, middle);
        if (best && distance >= bestDistance)
            return;
        if (!CanStandAt(map, float(middle.x), float(middle.y), footprint))
            return;
        best = middle;
        bestDistance = distance;
    };
    for (std::int64_t ring = 0; ring <= lastRing; ++ring) {
        if (best && kRingDistance * double(ring) - slack > std::sqrt(bestDistance))
            break;
        // The ring's two rows, then its two columns between them, each cut to the map, so
        // that a long thin map costs its cells and not the square around them.
        const std::int64_t firstColumn = std::max<std::int64_t>(oc - ring, 0);
        const std::int64_t lastColumn = std::min<std::int64_t>(oc + ring, width - 1);
        for (const std::int64_t row : {orow - ring, orow + ring}) {
            if (row >= 0 && row < height)
                for (std::int64_t column = firstColumn; column <= lastColumn; ++column)
                    consider(column, row);
            if (ring == 0)
                break;
        }
        const std::int64_t firstRow = std::max<std::int64_t>(orow - ring + 1, 0);
        const std::int64_t lastRow = std::min<std::int64_t>(orow + ring - 1, height - 1);
        for (const std::int64_t column : {oc - ring, oc + ring}) {
            if (ring == 0 || column < 0 || column >= width)
                continue;
            for (std::int64_t row = firstRow; row <= lastRow; ++row)
                consider(column, row);
        }
    }
    return best;
}

TStart ChooseStart(const TMap& map, TFootprint footprint)
{
    const auto standable = [&](POINT p) { return CanStandAt(map, float(p.x), float(p.y), footprint); };
    if (const std::optional<POINT>& start = map.Start(); start && IsOnMap(map, *start)) {
        if (standable(*start))
            return {*start, TStartFrom::MapStart};
        if (const std::optional<POINT> near = NearestStandable(map, footprint, *start))
            return {*near, TStartFrom::NearMapStart};
        return {*start, TStartFrom::NoStandingRoom};
    }
    if (standable(kCharacterStart))
        return {kCharacterStart, TStartFrom::TownPoint};
    // The middle of the map's diamond: halfway between the middles of its first and last cells.
    const std::int64_t width = map.Width();
    const std::int64_t height = map.Height();
    const POINT centre{std::int32_t(16 * (width + height - 2) - 32), std::int32_t(6 * (width + height) - 36)};
    if (const std::optional<POINT> near = NearestStandable(map, footprint, centre))
        return {*near, TStartFrom::NearCentre};
    return {kCharacterStart, TStartFrom::NoStandingRoom};
}

} // namespace start_point
