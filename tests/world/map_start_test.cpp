// Maps of any size and where the character starts on them: the map's own start, the town's
// start point, the standable cell nearest the map's centre; the first view on the character, and
// the character walking from there.
#include "actors/actor_world.h"

#include "app/ShellGlobals.h"

#include "map/MapStart.h"
#include "map/map_bytes.h"
#include "platform/win/keys.h"
#include "support/data_folder_fixture.h"
#include "support/problem_lines.h"
#include "world/StartPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace {

using actorfixture::TCell;

constexpr std::int16_t kGrass = 1; // walkable ground that shows
constexpr std::int16_t kWater = 2; // blocks walking

// Plain walkable ground everywhere, but for the cells listed as water; the start record
// written into the header when given.
std::vector<std::uint8_t> PlainMap(std::int32_t size, std::optional<POINT> start, const std::set<TCell>& water = {})
{
    std::vector<TMapCell> cells;
    for (std::int32_t row = 0; row < size; ++row)
        for (std::int32_t column = 0; column < size; ++column)
            cells.push_back(mapfixture::Plain(water.count({column, row}) ? kWater : kGrass));
    std::vector<std::uint8_t> bytes = mapfixture::EncodeMap(size, size, cells);
    if (start) {
        TMapHeader header;
        std::copy_n(bytes.begin(), header.size(), header.begin());
        WriteMapStart(header, *start);
        std::copy(header.begin(), header.end(), bytes.begin());
    }
    return bytes;
}

// The middle of a cell's ground diamond, by the projection's own formulas.
POINT Middle(std::int32_t size, TCell cell)
{
    return {std::int32_t(projection::CellX(cell.first, cell.second) - 32),
            std::int32_t(projection::CellY(size, cell.first, cell.second) - 36)};
}

TCell CellOf(std::int32_t size, POINT p)
{
    const projection::TCellPos cell = projection::CellAt(size, p.x, p.y);
    return {std::int32_t(cell.Column), std::int32_t(cell.Row)};
}

class MapStartTest : public actorfixture::ActorWorldTest {
  protected:
    // The world built afresh, as the program builds it, over `map` in the data folder; the
    // archive is the program's own, so the footprint is the real shadow's.
    TPerson& BuildWorldOver(const std::vector<std::uint8_t>& map)
    {
        ScratchDataFolder folder;
        folder.Write("Parola.HMp", map);
        MainSystem.reset();
        MainSystem = std::make_unique<TMainSystem>();
        return Character();
    }
    TPerson& Character() { return dynamic_cast<TPerson&>(*MainSystem->Actors[0]); }
    start_point::TFootprint Footprint() const { return start_point::FootprintOf(MainSystem->GetImage(0, 255)); }

    // Of every cell of the map, the shortest distance from `from` to the middle of one the
    // character can stand on: the search's answer, found the slow way.
    double NearestStandableDistance(std::int32_t size, POINT from) const
    {
        double best = INFINITY;
        for (std::int32_t row = 0; row < size; ++row)
            for (std::int32_t column = 0; column < size; ++column) {
                const POINT m = Middle(size, {column, row});
                if (start_point::CanStandAt(*MainSystem->Map, float(m.x), float(m.y), Footprint()))
                    best = std::min(best, std::hypot(double(m.x - from.x), double(m.y - from.y)));
            }
        return best;
    }
};

TEST_F(MapStartTest, TheTownKeepsItsStartAndItsFirstView)
{
    MainSystem.reset();
    MainSystem = std::make_unique<TMainSystem>();
    ASSERT_GT(MainSystem->Map->Width(), 40) << "the program's own town is beside the tests";
    EXPECT_FALSE(MainSystem->Map->Start()) << "the town's file carries no start";
    EXPECT_EQ((POINT{Character().X, Character().Y}), kCharacterStart);
    EXPECT_EQ((POINT{ViewX, ViewY}), (POINT{kViewStartX, kViewStartY}));
    EXPECT_EQ(start_point::ChooseStart(*MainSystem->Map, Footprint()).From, start_point::TStartFrom::TownPoint);
}

struct StartCase {
    const char* What;
    std::int32_t Size;
    std::optional<TCell> StartCell;  // the map's start on the middle of this cell
    std::optional<POINT> StartPoint; // ... or at this point
    std::set<TCell> Water;
    start_point::TStartFrom From;
};

using From = start_point::TStartFrom;

// 1500, 1400 lies on cell (24, 24) of the town (120 x 120) and (14, 34) of a 100 x 100 map,
// off maps of 40 x 40 (its cell would be (-16, 64)), 60 x 60 (-6, 54) and 200 x 200 (64, -16).
const StartCase kStartCases[] = {
    {"40 x 40 without a start", 40, {}, {}, {}, From::NearCentre},
    {"60 x 60 without a start", 60, {}, {}, {}, From::NearCentre},
    {"200 x 200 without a start", 200, {}, {}, {}, From::NearCentre},
    {"100 x 100 without a start", 100, {}, {}, {}, From::TownPoint},
    {"100 x 100, the town's start point in the water", 100, {}, {}, {{14, 34}, {13, 34}, {14, 33}}, From::NearCentre},
    {"40 x 40 with a start", 40, TCell{5, 30}, {}, {}, From::MapStart},
    {"60 x 60 with a start", 60, TCell{50, 12}, {}, {}, From::MapStart},
    {"200 x 200 with a start", 200, TCell{150, 170}, {}, {}, From::MapStart},
    {"200 x 200 with a start off a cell's middle", 200, {}, POINT{7001, 2393}, {}, From::MapStart},
    {"a start in the water: the nearest cell that is not", 60, TCell{30, 30}, {}, {{30, 30}}, From::NearMapStart},
    {"a start off the map is not used", 60, {}, POINT{-5000, 300}, {}, From::NearCentre},
    {"a start off a 100 x 100 map: the town's start point", 100, {}, POINT{20, 20}, {}, From::TownPoint},
};

TEST_F(MapStartTest, TheCharacterStartsOnItsCellWithTheViewOnItAndWalks)
{
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.What);
        const std::optional<POINT> start = c.StartCell ? Middle(c.Size, *c.StartCell) : c.StartPoint;
        ProblemLines problems;
        TPerson& person = BuildWorldOver(PlainMap(c.Size, start, c.Water));
        ASSERT_EQ(MainSystem->Map->Width(), c.Size);
        EXPECT_EQ(MainSystem->Map->Start(), start) << "the loader reads the record as stored";
        const POINT at{person.X, person.Y};
        EXPECT_EQ(start_point::ChooseStart(*MainSystem->Map, Footprint()).From, c.From);

        switch (c.From) {
        case From::MapStart:
            EXPECT_EQ(at, *start);
            EXPECT_TRUE(problems.Lines().empty());
            break;
        case From::TownPoint:
            EXPECT_EQ(at, kCharacterStart);
            break;
        case From::NearMapStart:
            EXPECT_EQ(at, Middle(c.Size, CellOf(c.Size, at))) << "on the middle of a cell";
            EXPECT_DOUBLE_EQ(std::hypot(double(at.x - start->x), double(at.y - start->y)),
                             NearestStandableDistance(c.Size, *start));
            EXPECT_EQ(problems.CountWith({"cannot stand at the map's start", "nearest"}), 1);
            break;
        case From::NearCentre: {
            const POINT centre{16 * (2 * c.Size - 2) - 32, 12 * c.Size - 36};
            EXPECT_EQ(at, Middle(c.Size, CellOf(c.Size, at))) << "on the middle of a cell";
            EXPECT_DOUBLE_EQ(std::hypot(double(at.x - centre.x), double(at.y - centre.y)),
                             NearestStandableDistance(c.Size, centre));
            break;
        }
        case From::NoStandingRoom:
            break;
        }
        if (start && c.From != From::MapStart && c.From != From::NearMapStart)
            EXPECT_EQ(problems.CountWith({"off the map", "not used"}), 1);
        const TCell cell = CellOf(c.Size, at);
        EXPECT_TRUE(cell.first >= 0 && cell.second >= 0 && cell.first < c.Size && cell.second < c.Size);
        EXPECT_FALSE(c.Water.count(cell));
        // Shown where the town shows its character at the start.
        EXPECT_EQ(
            (POINT{at.x - ViewX + kViewAnchorX, at.y - ViewY + kViewAnchorY}),
            (POINT{kCharacterStart.x - kViewStartX + kViewAnchorX, kCharacterStart.y - kViewStartY + kViewAnchorY}));

        // Five frames of the right arrow, then a click 60 pixels below the feet.
        Hold({VK_RIGHT});
        RunFrames(5);
        EXPECT_EQ(person.X, at.x + 40);
        EXPECT_EQ(person.Y, at.y);
        Hold({VK_LBUTTON});
        PointAt({person.X + 20, person.Y + 60});
        RunFrames(1);
        Hold({});
        RunFrames(9);
        EXPECT_EQ(person.Y, at.y + 15) << "1.5 pixels a frame toward the click";
    }
}

TEST_F(MapStartTest, OnAMapWithoutStandingRoomTheCharacterStaysOnTheTownsStartPoint)
{
    std::set<TCell> everywhere;
    for (std::int32_t row = 0; row < 40; ++row)
        for (std::int32_t column = 0; column < 40; ++column)
            everywhere.insert({column, row});
    TPerson& person = BuildWorldOver(PlainMap(40, std::nullopt, everywhere));
    EXPECT_EQ(start_point::ChooseStart(*MainSystem->Map, Footprint()).From, From::NoStandingRoom);
    EXPECT_EQ((POINT{person.X, person.Y}), kCharacterStart);
    EXPECT_EQ((POINT{ViewX, ViewY}), (POINT{kViewStartX, kViewStartY}));
    Hold({VK_LEFT});
    RunFrames(3);
    EXPECT_EQ((POINT{person.X, person.Y}), kCharacterStart);
}

// The search for the nearest cell takes rings of cells around the point and stops once no
// further ring can hold a nearer one: on a long thin map and with water in rings around the
// point it still finds what the slow way finds.
TEST_F(MapStartTest, TheNearestStandableCellIsTheNearestOfAll)
{
    struct Case {
        const char* What;
        std::int32_t Width, Height;
        std::set<TCell> Water;
        POINT From;
        start_point::TFootprint Footprint{40, 14};
    };
    std::set<TCell> ring;
    for (std::int32_t row = 0; row < 30; ++row)
        for (std::int32_t column = 0; column < 30; ++column)
            if (std::abs(column - 15) <= 4 && std::abs(row - 15) <= 4)
                ring.insert({column, row});
    // Open only two cells: three cells to the right on the screen (192 pixels, ring 3) and
    // seven straight up (168 pixels, ring 7); a single point stands on one cell alone.
    std::set<TCell> allButTwo;
    for (std::int32_t row = 0; row < 30; ++row)
        for (std::int32_t column = 0; column < 30; ++column)
            if (TCell{column, row} != TCell{18, 18} && TCell{column, row} != TCell{22, 8})
                allButTwo.insert({column, row});
    const Case cases[] = {
        {"the nearer cell in a later ring", 30, 30, allButTwo, {32 * 30 - 32, 12 * 30 - 36}, {0, 0}},
        {"a lake around the point", 30, 30, ring, {32 * 30 - 32, 12 * 30 - 36}},
        {"a lake, the point off to one side", 30, 30, ring, {32 * 30 - 32 + 50, 12 * 30 - 36 - 20}},
        {"a long thin map", 400, 3, {}, {5000, 100}},
        {"a point far off the map", 30, 30, ring, {-100000, 90000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<TMapCell> cells;
        for (std::int32_t row = 0; row < c.Height; ++row)
            for (std::int32_t column = 0; column < c.Width; ++column)
                cells.push_back(mapfixture::Plain(c.Water.count({column, row}) ? kWater : kGrass));
        TMap map;
        mapfixture::LoadBytes(map, mapfixture::EncodeMap(c.Width, c.Height, cells));
        const start_point::TFootprint footprint = c.Footprint;
        const std::optional<POINT> found = start_point::NearestStandable(map, footprint, c.From);
        ASSERT_TRUE(found);
        double best = INFINITY;
        for (std::int32_t row = 0; row < c.Height; ++row)
            for (std::int32_t column = 0; column < c.Width; ++column) {
                const POINT m = start_point::CellMiddle(map, column, row);
                if (start_point::CanStandAt(map, float(m.x), float(m.y), footprint))
                    best = std::min(best, std::hypot(double(m.x - c.From.x), double(m.y - c.From.y)));
            }
        EXPECT_DOUBLE_EQ(std::hypot(double(found->x - c.From.x), double(found->y - c.From.y)), best);
        EXPECT_TRUE(start_point::CanStandAt(map, float(found->x), float(found->y), footprint));
    }
}

} // namespace
