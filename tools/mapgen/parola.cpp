// Parola: a village green where the walk starts, a main street of shops and houses above it, a market
// square by the lane that crosses the river, farmland, a hill and a crag beyond, a small castle to the
// north-east. Screen directions: growing columns go up and right, growing rows down and right.
#include "parola.h"

#include "buildings.h"
#include "cell_hash.h"
#include "greenery.h"
#include "interior.h"
#include "streets.h"
#include "terrain.h"
#include "tiles.h"
#include "world/Projection.h"
#include "world/ScreenLayout.h"

namespace mapgen {

namespace {

using namespace tiles;

// The green is laid out round the cell where the character starts on a map 120 columns wide.
static_assert(projection::CellAt(kParolaWidth, kCharacterStart.x, kCharacterStart.y) == projection::TCellPos{24, 24});

constexpr int kStreetRow = 16;  // main street rows 16..17, along the columns
constexpr int kLaneColumn = 27; // lane columns 27..28, along the rows
constexpr int kRiverBank = 31;  // first water row, give or take the meander
constexpr int kRiverWidth = 4;

void Streets(TTownGrid& g)
{
    PavedStreet(g, 2, kStreetRow, 112, kStreetRow + 1);
    Lane(g, TAxis::AlongRows, kStreetRow + 2, 100, kLaneColumn, kLaneColumn + 1);
    Square(g, 29, 18, 36, 24);
    // A side lane to the castle and a farm track south of the river.
    Lane(g, TAxis::AlongRows, 4, kStreetRow - 1, 58, 59);
    Lane(g, TAxis::AlongColumns, 6, kLaneColumn - 1, 56, 57);
    Lane(g, TAxis::AlongColumns, kLaneColumn + 2, 95, 56, 57);
}

void RiverAndCrossings(TTownGrid& g)
{
    River(g, 0, g.Width() - 1, kRiverBank, kRiverWidth);
    const int top = RiverTop(kLaneColumn, kRiverBank);
    Bridge(g, kLaneColumn, kLaneColumn + 1, top - 1, top + kRiverWidth);
    // Stepping stones west of the bridge, for those who know.
    Ford(g, 12, RiverTop(12, kRiverBank), RiverTop(12, kRiverBank) + kRiverWidth - 1);
    // A mill pond off the river's far bank.
    WaterBody(g, [](int c, int r) { return c >= 64 && c <= 70 && r >= 40 && r <= 45; });
}

void VillageGreen(TTownGrid& g)
{
    for (int r = 22; r <= 29; ++r)
        for (int c = 14; c <= 26; ++c)
            g.SetGround(c, r, Chance(c, r, 31, 18) ? kGrassFlowers : kGrass);
    // A well, flower beds and a signpost, off to the side of the start.
    Prop(g, 18, 25, kWell);
    g.SetGround(19, 27, kFlowerBed);
    g.SetGround(20, 27, kFlowerBed);
    Prop(g, 26, 20, kSignpost);
    Prop(g, 15, 28, kBush);
    Prop(g, 16, 28, kTallFlowers);
    StandingObject(g, 14, 23, kOak);
    StandingObject(g, 15, 26, kBirch);
    StandingObject(g, 22, 29, kOak);
    StandingObject(g, 25, 28, kLampPost);
    StandingObject(g, 26, 18, kLampPost);
}

void MainStreetHouses(TTownGrid& g)
{
    // North side, fronts on the street.
    House(g, {4, 14, 3, 2, 5}, styles::kTimber);
    House(g, {8, 14, 4, 2, 10}, styles::kPlaster);
    House(g, {13, 14, 3, 2, 14}, styles::kOchreTimber);
    House(g, {17, 14, 4, 2, 18}, styles::kPlaster);
    House(g, {22, 14, 2, 2, 22}, styles::kTimber);
    House(g, {29, 13, 5, 2, 31}, styles::kAshlar); // the town hall, on a paved forecourt
    PavedStreet(g, 29, 15, 33, 15);
    StandingObject(g, 29, 15, kLampPost);
    StandingObject(g, 33, 15, kLampPost);
    House(g, {35, 14, 3, 2, 36}, styles::kOchreTimber);
    House(g, {39, 14, 4, 2, 41}, styles::kPlaster);
    House(g, {44, 14, 3, 2, 45}, styles::kTimber);
    House(g, {48, 14, 4, 2, 50}, styles::kPlaster);
    House(g, {61, 14, 4, 2, 63}, styles::kOchreTimber);
    House(g, {66, 14, 3, 2, 67}, styles::kTimber);
    // South side: the opened house west of the lane, then brick shops facing the square.
    OpenHouse(g, 18, 18, 6, 4, 21);
    House(g, {8, 19, 3, 2, 9}, styles::kTimber);
    House(g, {37, 18, 2, 3, 19}, styles::kBrick);
    House(g, {37, 22, 2, 3, 23}, styles::kBrick);
    House(g, {31, 26, 5, 2, 33}, styles::kAshlar);
    House(g, {41, 19, 4, 2, 42}, styles::kPlaster);
    House(g, {46, 19, 3, 2, 47}, styles::kOchreTimber);
}

void MarketSquare(TTownGrid& g)
{
    Prop(g, 32, 21, kFountain);
    Prop(g, 30, 19, kMarketStall);
    Prop(g, 34, 19, kMarketStall);
    Prop(g, 30, 23, kMarketStall);
    Prop(g, 35, 23, kCrates);
    StandingObject(g, 36, 19, kBarrels);
    StandingObject(g, 29, 24, kLampPost);
    StandingObject(g, 36, 24, kLampPost);
    Prop(g, 34, 25, kStatue);
}

void Castle(TTownGrid& g)
{
    // A walled keep north-east of the street: towers at the corners, a gate in the front wall.
    const int c0 = 70, r0 = 2, c1 = 84, r1 = 12;
    TownWall(g, c0 + 2, r1, c1 - c0 - 3, true);
    TownWall(g, c0, r0 + 2, r1 - r0 - 3, false);
    TownWall(g, c0 + 2, r0, c1 - c0 - 3, true);
    TownWall(g, c1, r0 + 2, r1 - r0 - 3, false);
    RoundTower(g, c0, r0, false);
    RoundTower(g, c1 - 1, r0, true);
    RoundTower(g, c0, r1 - 1, false);
    RoundTower(g, c1 - 1, r1 - 1, false);
    g.SetGround(77, r1, Tile(TileKind::Portcullis, TileStyle::Stone, Facing::SE));
    for (int r = r0 + 2; r < r1; ++r)
        for (int c = c0 + 2; c < c1 - 1; ++c)
            g.SetGround(c, r, Chance(c, r, 41, 20) ? kGravel : kPavingGrass);
    House(g, {75, 5, 5, 2, 77}, styles::kAshlar);
    SmallTower(g, 81, 8);
    SmallTower(g, 73, 8);
    Lane(g, TAxis::AlongRows, r1 + 1, kStreetRow - 1, 76, 77);
}

void Farmland(TTownGrid& g)
{
    // Fields south of the river beyond the farm lane, fenced along the lane.
    for (int r = 44; r <= 54; ++r)
        for (int c = 32; c <= 44; ++c)
            g.SetGround(c, r, kField);
    FenceLine(g, 31, 43, 15, true);
    FenceLine(g, 31, 44, 11, false);
    Prop(g, 40, 47, kHayBale);
    Prop(g, 36, 51, kHayBale);
    House(g, {33, 40, 4, 2, 35}, styles::kTimber); // the farmhouse
    StandingObject(g, 38, 41, kBarrels);
    LongFence(g, 39, 39, true);
    // An orchard west of the lane.
    Grove(g, 12, 42, 24, 52, 22, 51);
}

void HillAndCrag(TTownGrid& g)
{
    // A gentle hill one can walk up, and beside it a crag of sheer rock.
    Hill(g, 56, 48);
    Crag(g, 60, 52, 62, 55);
    Crag(g, 63, 54, 64, 56);
    StandingObject(g, 56, 48, kPine);
    Prop(g, 54, 46, kBoulder);
    StandingObject(g, 58, 46, kBirch);
}

void Woods(TTownGrid& g)
{
    // Woods close off the map's far reaches; elsewhere trees stand alone or in small clumps.
    Grove(g, 0, 0, g.Width() - 1, 5, 30, 61);
    Grove(g, 0, 0, 4, g.Height() - 1, 30, 62);
    Grove(g, 0, g.Height() - 6, g.Width() - 1, g.Height() - 1, 30, 63);
    Grove(g, g.Width() - 6, 0, g.Width() - 1, g.Height() - 1, 30, 64);
    Grove(g, 44, 22, 70, 29, 4, 65);
    Grove(g, 70, 20, 114, 114, 3, 66);
    Grove(g, 6, 60, 70, 114, 3, 67);
    Grove(g, 50, 6, 68, 12, 6, 68);
    Grove(g, 86, 30, 100, 44, 25, 69); // a copse
    // Hedges and bushes along the street's back gardens.
    HedgeLine(g, 4, 12, 18, true);
    Prop(g, 7, 22, kRoseBush);
    Prop(g, 12, 22, kTopiary);
}

void Hamlet(TTownGrid& g)
{
    // A few cottages along the lane south of the river, and a pond with a boathouse.
    House(g, {22, 60, 3, 2, 23}, styles::kTimber);
    House(g, {30, 62, 2, 3, 63}, styles::kBrick);
    House(g, {22, 66, 4, 2, 24}, styles::kPlaster);
    House(g, {30, 68, 3, 2, 31}, styles::kOchreTimber);
    WaterBody(g, [](int c, int r) {
        const int dc = c - 40, dr = r - 66;
        return dc * dc + 2 * dr * dr <= 26;
    });
    Prop(g, 25, 64, kWell);
    StandingObject(g, 26, 62, kLampPost);
    StandingObject(g, 26, 69, kLampPost);
    Prop(g, 33, 58, kMilestone);
}

} // namespace

TTownGrid BuildParola()
{
    TTownGrid g(kParolaWidth, kParolaHeight);
    Meadow(g);
    Streets(g);
    RiverAndCrossings(g);
    HillAndCrag(g);
    Farmland(g);
    VillageGreen(g);
    MainStreetHouses(g);
    MarketSquare(g);
    Castle(g);
    Hamlet(g);
    Woods(g);
    return g;
}

} // namespace mapgen
