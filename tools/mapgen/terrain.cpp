// Landscape pieces. Shores are chosen from the land around each water cell, so any outline works.
#include "terrain.h"

#include "cell_hash.h"
#include "tiles.h"

#include <cmath>

namespace mapgen {

using namespace tiles;

void Meadow(TTownGrid& grid)
{
    for (int r = 0; r < grid.Height(); ++r) {
        for (int c = 0; c < grid.Width(); ++c) {
            const std::uint32_t v = CellHash(c, r, 1) % 100u;
            int tile = kGrass;
            if (v < 8)
                tile = kGrassFlowers;
            else if (v < 16)
                tile = kGrassDark;
            else if (v < 20)
                tile = kGrassStones;
            else if (v < 23)
                tile = kGrassLeaves;
            grid.SetGround(c, r, tile);
        }
    }
}

void WaterBody(TTownGrid& grid, const std::function<bool(int c, int r)>& isWater)
{
    const auto water = [&](int c, int r) { return !grid.Inside(c, r) || isWater(c, r); };
    for (int r = 0; r < grid.Height(); ++r) {
        for (int c = 0; c < grid.Width(); ++c) {
            if (!isWater(c, r))
                continue;
            // Land along each edge: NW is row - 1, NE column + 1, SE row + 1, SW column - 1.
            const bool nw = !water(c, r - 1);
            const bool ne = !water(c + 1, r);
            const bool se = !water(c, r + 1);
            const bool sw = !water(c - 1, r);
            int tile = kWater;
            if (nw && ne)
                tile = Shore(Facing::N);
            else if (ne && se)
                tile = Shore(Facing::E);
            else if (se && sw)
                tile = Shore(Facing::S);
            else if (sw && nw)
                tile = Shore(Facing::W);
            else if (nw)
                tile = Shore(Facing::NW);
            else if (ne)
                tile = Shore(Facing::NE);
            else if (se)
                tile = Shore(Facing::SE);
            else if (sw)
                tile = Shore(Facing::SW);
            else {
                bool deep = true;
                for (int dr = -2; dr <= 2 && deep; ++dr)
                    for (int dc = -2; dc <= 2 && deep; ++dc)
                        deep = water(c + dc, r + dr);
                const std::uint32_t v = CellHash(c, r, 2) % 100u;
                if (deep)
                    tile = v < 6 ? kWaterRocks : kDeepWater;
                else
                    tile = v < 12 ? kWaterLilies : v < 20 ? kWaterReeds : kWater;
            }
            grid.SetGround(c, r, tile);
            grid.SetLevel(c, r, 0);
            grid.SetOverlay(c, r, 0);
        }
    }
}

int RiverTop(int c, int bankRow)
{
    // Two slow waves make a meander that never turns back on itself.
    const double swing = 2.0 * std::sin(c * 0.11) + 1.0 * std::sin(c * 0.29 + 1.3);
    return bankRow + static_cast<int>(std::lround(swing));
}

void River(TTownGrid& grid, int c0, int c1, int bankRow, int width)
{
    WaterBody(grid, [&](int c, int r) {
        if (c < c0 || c > c1)
            return false;
        const int top = RiverTop(c, bankRow);
        return r >= top && r < top + width;
    });
}

void Bridge(TTownGrid& grid, int c0, int c1, int r0, int r1)
{
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            grid.SetGround(c, r, kDeckAlongX);
            grid.SetOverlay(c, r, 0);
            grid.SetLevel(c, r, 0);
        }
}

void Ford(TTownGrid& grid, int c, int r0, int r1)
{
    for (int r = r0; r <= r1; ++r) {
        if (!grid.Inside(c, r) || !IsBlockingGround(grid.At(c, r).Ground))
            continue;
        grid.SetGround(c, r, kWaterRocks);
        grid.AddFlags(c, r, orvo_files::kFlagCrossing);
    }
}

void Hill(TTownGrid& grid, int c, int r)
{
    // Terrace blocks rise 20 pixels a level and stand 26 high, so rings one level apart close up
    // without gaps, and a walker steps up one ring at a time. On the lower-right side the two outer
    // rings are bare rock as tall as the middle ring: too high a step from the meadow.
    constexpr double kTop = 1.6, kMiddle = 3.1, kFoot = 4.6;
    constexpr int kReach = 5;
    const int flowery = Tile(TileKind::Terrace, TileStyle::Grass, Facing::N);
    for (int dr = -kReach; dr <= kReach; ++dr) {
        for (int dc = -kReach; dc <= kReach; ++dc) {
            const double d = std::sqrt(double(dc * dc + dr * dr));
            if (d > kFoot || !grid.Inside(c + dc, r + dr))
                continue;
            const int ring = d <= kTop ? 2 : d <= kMiddle ? 1 : 0;
            const bool sheer = ring < 2 && dr >= 1 && dr >= dc;
            int tile = Chance(c + dc, r + dr, 4, 25) ? flowery : kGrassTerrace;
            if (sheer)
                tile = Chance(c + dc, r + dr, 5, 50) ? kCliffGrass : kCliffGrass2;
            grid.SetGround(c + dc, r + dr, tile);
            grid.SetLevel(c + dc, r + dr, sheer ? 0 : ring);
            grid.SetOverlay(c + dc, r + dr, 0);
        }
    }
}

void Crag(TTownGrid& grid, int c0, int r0, int c1, int r1)
{
    constexpr int kRocks[] = {kCliffGrass, kCliffGrass2, kCliffRock, kCliffMoss, kCliffGrass};
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            grid.SetGround(c, r, kRocks[CellHash(c, r, 3) % 5u]);
            grid.SetLevel(c, r, 0);
            grid.SetOverlay(c, r, 0);
        }
}

} // namespace mapgen
