// Sample town: a map of cells drawn back to front, ground then overlay, lifted by level as the engine does.
#include "preview.h"

#include "background.h"
#include "catalogue/TileCatalogue.h"
#include "sheets.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace artgen {
namespace {

// Composes a fixed town in memory and renders it to one RGB picture. SampleTown fills a grid of
// cells through the house, roof and pond helpers; each write replaces the tile before it, so broad
// fills must come before details. BuildPreview then sorts the cells by screen position, turns them
// into a list of anchored tiles, measures that list to size the picture, and copies the tiles over
// a stretched background in list order.
struct Cell {
    int Ground = 1;
    int Overlay = 0;
    int Level = 0;
    bool DoorOpen = false;
};

// Each pair is the tile stored in the map, then the tile drawn in its place while the cell's
// DoorOpen is set.
constexpr std::array<std::array<int, 2>, 7> kDoors{
    {{104, 362}, {116, 363}, {160, 364}, {351, 365}, {357, 366}, {313, 335}, {321, 336}}};

// Cells lie row after row. At does no range check, so its callers must stay inside the grid;
// Ground, Overlay and Fill ignore cells outside it.
class Town {
  public:
    Town(int width, int height) : Width_(width), Height_(height), Cells_(std::size_t(width) * height) {}

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    Cell& At(int c, int r) { return Cells_[std::size_t(r) * Width_ + c]; }
    const Cell& At(int c, int r) const { return Cells_[std::size_t(r) * Width_ + c]; }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < Width_ && r < Height_; }

    void Ground(int c, int r, int tile)
    {
        if (Inside(c, r))
            At(c, r).Ground = tile;
    }
    void Overlay(int c, int r, int tile)
    {
        if (Inside(c, r))
            At(c, r).Overlay = tile;
    }
    void Fill(int c0, int r0, int c1, int r1, int tile)
    {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                Ground(c, r, tile);
    }

  private:
    int Width_;
    int Height_;
    std::vector<Cell> Cells_;
};

// A rectangular house: walls with windows on the two faces the viewer sees, a door in the front row.
struct HouseTiles {
    // Callers fill these by position, so reordering the fields would silently swap walls.
    int Plain, WindowLeft, WindowRight, WindowsBoth, Door;
};

// Only the last row and the first column get windows, and the door replaces the window in its
// column. doorColumn is a map column, not an offset into the house; one outside the house, such as
// -1, gives no door.
void House(Town& t, int c0, int r0, int columns, int rows, const HouseTiles& walls, int doorColumn)
{
    for (int r = r0; r < r0 + rows; ++r) {
        for (int c = c0; c < c0 + columns; ++c) {
            const bool front = r == r0 + rows - 1;
            const bool leftEnd = c == c0;
            int tile = walls.Plain;
            if (front && leftEnd)
                tile = walls.WindowsBoth;
            else if (front)
                tile = walls.WindowRight;
            else if (leftEnd)
                tile = walls.WindowLeft;
            if (front && c == doorColumn)
                tile = walls.Door;
            t.Ground(c, r, tile);
        }
    }
}

// Covers exactly two rows, so it fits houses built with rows = 2.
void GableRoof(Town& t, int c0, int r0, int columns, int backSlope, int frontSlope)
{
    for (int c = c0; c < c0 + columns; ++c) {
        t.Overlay(c, r0, backSlope);
        t.Overlay(c, r0 + 1, frontSlope);
    }
}

// Later tests override earlier ones, so corners must follow edges. At the cell (c1, r0) the tile
// becomes 4, then 5, and finally 12. Both corners of a pair are inclusive.
void Pond(Town& t, int c0, int r0, int c1, int r1)
{
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const bool nw = r == r0, ne = c == c1, se = r == r1, sw = c == c0;
            int tile = (c + r) % 5 == 0 ? 8 : 3;
            if (nw)
                tile = 4;
            if (ne)
                tile = 5;
            if (se)
                tile = 6;
            if (sw)
                tile = 7;
            if (nw && ne)
                tile = 12;
            if (ne && se)
                tile = 13;
            if (se && sw)
                tile = 14;
            if (sw && nw)
                tile = 15;
            t.Ground(c, r, tile);
        }
    }
}

Town SampleTown()
{
    Town t(22, 20);
    // Meadow with a little variety.
    for (int r = 0; r < t.Height(); ++r)
        for (int c = 0; c < t.Width(); ++c) {
            // A repeatable scatter: v runs from 0 to 22 and four of those values pick a variant.
            // Cell (0, 0) gives 0 and tile 11, cell (4, 0) gives 28 % 23 = 5 and tile 21.
            const int v = (c * 7 + r * 13) % 23;
            t.Ground(c, r, v == 0 ? 11 : v == 5 ? 21 : v == 9 ? 22 : v == 14 ? 47 : 1);
        }
    // Roads: a paved street along the columns and a sandy lane along the rows.
    t.Fill(0, 9, 21, 10, 28);
    t.Fill(11, 0, 12, 19, 26);
    // The crossing must come after both roads, since the second has already overwritten the first
    // here.
    t.Fill(11, 9, 12, 10, 48);
    for (int c = 0; c < 22; ++c) {
        if (c < 11 || c > 12) {
            t.Ground(c, 8, 49);
            t.Ground(c, 11, 29);
        }
    }
    // Plaster house with a tiled roof, north of the street.
    House(t, 2, 5, 4, 2, {100, 101, 102, 103, 104}, 4);
    GableRoof(t, 2, 5, 4, 122, 120);
    t.Ground(3, 6, 109);
    // Timber-framed cottage with a thatched roof.
    House(t, 6, 2, 3, 2, {157, 158, 159, 161, 160}, 7);
    // House put 160 at (7, 3), so the preview draws its twin 364 there.
    t.At(7, 3).DoorOpen = true;
    GableRoof(t, 6, 2, 3, 189, 187);
    t.Overlay(7, 3, 196);
    // Brick shop with a slate hipped roof.
    House(t, 14, 5, 2, 2, {110, 111, 115, 113, 116}, -1);
    // House places doors in the front row only, so this one in the left wall is set by hand.
    t.Ground(14, 5, 116);
    t.Ground(14, 6, 113);
    t.Ground(15, 6, 115);
    t.Overlay(14, 5, 146);
    t.Overlay(15, 5, 147);
    t.Overlay(14, 6, 148);
    t.Overlay(15, 6, 149);
    // Stone facade hall with a lead roof, south of the street.
    House(t, 3, 13, 4, 2, {347, 352, 353, 358, 351}, 5);
    t.Ground(4, 14, 359);
    t.Ground(3, 13, 348);
    GableRoof(t, 3, 13, 4, 379, 377);
    t.Ground(3, 14, 358);
    // Castle corner: a round tower with a cone roof and a battlemented wall.
    const int tc = 17, tr = 13;
    t.Ground(tc, tr, 287);
    t.Ground(tc + 1, tr, 288);
    t.Ground(tc, tr + 1, 289);
    t.Ground(tc + 1, tr + 1, 290);
    t.Overlay(tc, tr, 301);
    t.Overlay(tc + 1, tr, 302);
    t.Overlay(tc, tr + 1, 303);
    t.Overlay(tc + 1, tr + 1, 304);
    for (int c = 14; c < 17; ++c)
        t.Ground(c, tr + 1, c == 15 ? 280 : 278);
    for (int r = 16; r < 19; ++r)
        t.Ground(tc + 1, r, r == 17 ? 279 : 294);
    t.Ground(20, 4, 291);
    t.Overlay(20, 4, 305);
    // Pond with lilies, reeds and a garden.
    Pond(t, 15, 0, 18, 3);
    // Both cells are in the pond's interior, so its shore tiles stay whole.
    t.Ground(16, 1, 10);
    t.Ground(17, 2, 9);
    for (int c = 13; c < 20; ++c)
        t.Ground(c, 4, 60);
    // Plaza fountain and market.
    t.Ground(9, 11, 96);
    t.Ground(8, 12, 98);
    t.Ground(14, 11, 70);
    t.Ground(9, 12, 29);
    t.Ground(10, 12, 29);
    // Trees and standing objects (overlays).
    t.Overlay(1, 2, 150);
    t.Overlay(10, 2, 151);
    t.Overlay(19, 8, 152);
    t.Overlay(1, 17, 151);
    t.Overlay(9, 17, 150);
    t.Overlay(13, 17, 152);
    t.Overlay(10, 8, 155);
    t.Overlay(13, 12, 155);
    t.Overlay(7, 7, 156);
    t.Overlay(4, 2, 153);
    // Garden pieces and terraces.
    t.Ground(0, 12, 80);
    t.Ground(0, 13, 80);
    t.Ground(0, 14, 81);
    t.Ground(1, 12, 65);
    t.Ground(1, 13, 68);
    t.Ground(9, 5, 52);
    t.Ground(9, 6, 94);
    t.Ground(9, 7, 50);
    t.Ground(10, 5, 53);
    t.Ground(1, 5, 57);
    t.Ground(1, 6, 57);
    t.Ground(1, 7, 91);
    t.Ground(7, 16, 71);
    t.Ground(16, 16, 59);
    t.Ground(15, 17, 63);
    t.Ground(2, 9, 45);
    t.Ground(19, 10, 72);
    t.Ground(20, 10, 73);
    // A raised stair of grass levels.
    t.Ground(20, 15, 1);
    t.At(20, 15).Level = 2;
    t.Ground(21, 15, 1);
    t.At(21, 15).Level = 4;
    return t;
}

// A tile without a pair comes back unchanged, so DoorOpen has no effect on other ground.
int OpenTwin(int tile)
{
    for (const auto& pair : kDoors)
        if (pair[0] == tile)
            return pair[1];
    return tile;
}

struct Placed {
    int Tile;
    int X; // anchor: middle of the tile's bottom edge, world pixels
    int Y;
};

} // namespace

RgbImage BuildPreview()
{
    std::vector<IndexedImage> sheets;
    // Sheet numbers start at 1 but the vector at 0, hence the Sheet - 1 when tiles are copied.
    for (int s = 1; s <= kSheetCount; ++s)
        sheets.push_back(BuildSheet(s));
    const auto& palette = Palette();
    const Town town = SampleTown();
    const int m = town.Width();

    // Cells in drawing order: top of the screen first, left to right within a screen row.
    struct Order {
        int C, R, Y, X;
    };
    std::vector<Order> order;
    for (int r = 0; r < town.Height(); ++r)
        for (int c = 0; c < town.Width(); ++c)
            order.push_back({c, r, 12 * (m - c + r), 32 * (c + r)});
    // Farther cells come first so that nearer tiles cover them. No two cells share both Y and X,
    // so the order is fully determined.
    std::stable_sort(order.begin(), order.end(),
                     [](const Order& a, const Order& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });

    std::vector<Placed> placed;
    for (const Order& o : order) {
        const Cell& cell = town.At(o.C, o.R);
        const int g = cell.DoorOpen ? OpenTwin(cell.Ground) : cell.Ground;
        const TTileEntry& ground = TileCatalogue[g];
        const int lift = ground.HeightStep * cell.Level;
        const int ax = o.X - 32;
        const int ay = o.Y - 24;
        // Ground from sheets 2, 4, 6 and 8 ignores the level, ground from 5 and 7 is not drawn,
        // and the rest is lifted. The overlay below uses the lift in all three cases.
        if (ground.Sheet == 2 || ground.Sheet == 4 || ground.Sheet == 6 || ground.Sheet == 8)
            placed.push_back({g, ax, ay});
        else if (ground.Sheet != 5 && ground.Sheet != 7)
            placed.push_back({g, ax, ay - lift});
        if (cell.Overlay > 0) {
            // Sheet 3 overlays sit just above the ground, others a full 96-pixel storey up.
            // Without lift, cell (0, 0) has ay = 240, so such an overlay is anchored at 144.
            const int raise = TileCatalogue[cell.Overlay].Sheet == 3 ? 7 : 96;
            placed.push_back({cell.Overlay, ax, ay - lift - raise});
        }
    }
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Placed& p : placed) {
        const RECT& src = TileCatalogue[p.Tile].Source;
        left = std::min(left, p.X - src.Width() / 2);
        // Subtracting the halved width keeps odd widths exact: 65 pixels reach 32 to the left and
        // 33 to the right. Right and bottom are exclusive.
        right = std::max(right, p.X + src.Width() - src.Width() / 2);
        top = std::min(top, p.Y - src.Height());
        bottom = std::max(bottom, p.Y);
    }
    left -= 16;
    top -= 16;
    right += 16;
    bottom += 16;
    // World coordinates can be negative, so left and top are subtracted from every tile position
    // below.
    RgbImage out(right - left, bottom - top);
    const RgbImage background = BuildBackground();
    // Stretches the background by nearest pixel. The integer division stays in range: a 640-pixel
    // source and a 1280-pixel picture map the last x, 1279, to 639.
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, background.At(x * background.Width() / out.Width(), y * background.Height() / out.Height()));
    for (const Placed& p : placed) {
        const TTileEntry& entry = TileCatalogue[p.Tile];
        const IndexedImage& sheet = sheets[entry.Sheet - 1];
        // Must halve the width just as the bounds did, or tiles would slip out of the measured
        // rectangle.
        const int x0 = p.X - entry.Source.Width() / 2 - left;
        const int y0 = p.Y - entry.Source.Height() - top;
        for (int y = 0; y < entry.Source.Height(); ++y) {
            for (int x = 0; x < entry.Source.Width(); ++x) {
                const std::uint8_t index = sheet.At(entry.Source.left + x, entry.Source.top + y);
                // Skipping the transparent index lets tiles drawn earlier, or the background, show
                // through.
                if (index == kTransparent || !out.Contains(x0 + x, y0 + y))
                    continue;
                out.Set(x0 + x, y0 + y, palette[index]);
            }
        }
    }
    return out;
}

} // namespace artgen
