// The isometric projection between cells and world pixels, and exact picking of the cell under a point.
#pragma once

namespace mapgen {

struct TCellPos {
    int C = 0;
    int R = 0;
    friend constexpr bool operator==(const TCellPos&, const TCellPos&) = default;
};

// Reference point of cell (c, r) on a map `m` columns wide; the level-0 diamond is centred 32 left
// and 36 up of it.
constexpr int CellX(int c, int r)
{
    return 32 * (c + r);
}
constexpr int CellY(int m, int c, int r)
{
    return 12 * (m - c + r);
}

// Division and remainder that truncate toward zero, as the game's arithmetic does.
constexpr int Div(int a, int b)
{
    return a / b;
}
constexpr int Mod(int a, int b)
{
    return a % b;
}

// The cell whose level-0 diamond contains world point (x, y). The diamond edges have slope 3/8, so the
// four edge tests are done in integers scaled by 8.
constexpr TCellPos CellAt(int m, int x, int y)
{
    const int px = x + 64;
    const int py = y + 48;
    int a = Div(px, 64) - Div(py, 24);
    int b = Div(px, 64) + Div(py, 24);
    const int fx = Mod(px, 64);
    const int fy = Mod(py, 24);
    if (3 * fx + 8 * fy < 96)
        --b;
    if (3 * fx + 8 * fy > 288)
        ++b;
    if (3 * fx - 8 * fy > 96)
        ++a;
    if (3 * fx - 8 * fy < -96)
        --a;
    return {Div(m, 2) + a, b - Div(m, 2)};
}

// Where the game puts the walking character and the view when it starts.
inline constexpr int kStartX = 1500;
inline constexpr int kStartY = 1400;
inline constexpr int kViewX = 1600;
inline constexpr int kViewY = 1400;
// The view origin sits this far from the screen's top-left corner.
inline constexpr int kViewOriginScreenX = 464;
inline constexpr int kViewOriginScreenY = 324;
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

} // namespace mapgen
