// Cells and world pixels: the reference points, the coarse inverse and exact picking,
// including the diamonds' edges and points at the ends of 32 bits.
#include "map/map_bytes.h"
#include "world/OvMain.h"
#include "world/Projection.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

// A world whose map is `width` cells wide (one row is enough for the formulas).
class ProjectionTest : public ::testing::Test {
  protected:
    void UseWidth(std::int32_t width)
    {
        world.Map = std::make_unique<TMap>();
        if (width > 0)
            mapfixture::LoadBytes(*world.Map,
                                  mapfixture::EncodeMap(width, 1, std::vector<TMapCell>(std::size_t(width))));
        ASSERT_EQ(world.Map->Width(), width);
    }
    POINT Pick(std::int32_t x, std::int32_t y) const
    {
        POINT cell{-999, -999};
        world.CellAt(x, y, cell.x, cell.y);
        return cell;
    }

    TMainSystem world;
};

TEST_F(ProjectionTest, ReferencePointsAndCoarseInverse)
{
    UseWidth(100);
    EXPECT_EQ(world.CellX(50, 10), 1920);
    EXPECT_EQ(world.CellY(50, 10), 720);
    // One step in c: 32 right, 12 up; one step in r: 32 right, 12 down.
    EXPECT_EQ(world.CellX(51, 10) - world.CellX(50, 10), 32);
    EXPECT_EQ(world.CellY(51, 10) - world.CellY(50, 10), -12);
    EXPECT_EQ(world.CellY(50, 11) - world.CellY(50, 10), 12);
    // Exact on reference points, approximate elsewhere.
    EXPECT_EQ(world.ColumnAt(1920, 720), 50);
    EXPECT_EQ(world.RowAt(1920, 720), 10);
    EXPECT_EQ(world.ColumnAt(1888, 684), 51);
    EXPECT_EQ(world.RowAt(1888, 684), 8);
    // Division truncates toward zero: -33 div 32 = -1, not -2.
    EXPECT_EQ(world.ColumnAt(-33, 1200), (0 + -1) / 2);
    EXPECT_EQ(world.RowAt(-33, 1200), (-1 - 0) / 2);
}

TEST_F(ProjectionTest, CellAtOnTheDiamondsTipsAndEdges)
{
    UseWidth(100);
    struct Case {
        std::int32_t X, Y, Column, Row;
    };
    const Case cases[] = {
        {1888, 684, 50, 10},                                                                // centre of cell (50, 10)
        {1856, 684, 50, 10},                                                                // left tip
        {1855, 684, 49, 9},  {1919, 684, 50, 10}, {1920, 684, 51, 11}, {1888, 672, 50, 10}, // top tip
        {1888, 671, 51, 9},  {1888, 695, 50, 10}, {1888, 696, 49, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.X << ", " << c.Y << ")");
        EXPECT_EQ(Pick(c.X, c.Y), (POINT{c.Column, c.Row}));
    }
}

TEST_F(ProjectionTest, CellAtWithoutAMap)
{
    UseWidth(0);
    EXPECT_EQ(Pick(-32, -36), (POINT{0, 0}));
}

// Every point of a region lies in or on the diamond of the cell picked for it, measured
// directly: |dx| / 32 + |dy| / 12 <= 1 around the diamond's centre. The picking halves the
// width, so it is exact for maps of even width (an odd width shifts it by half a cell).
TEST_F(ProjectionTest, EveryPointLiesInThePickedCellsDiamond)
{
    for (std::int32_t width : {0, 8, 100}) {
        UseWidth(width);
        SCOPED_TRACE(testing::Message() << "width " << width);
        int misses = 0;
        for (std::int32_t y = -48; y < 400 && misses < 5; ++y)
            for (std::int32_t x = -64; x < 700 && misses < 5; ++x) {
                const POINT cell = Pick(x, y);
                const std::int64_t cx = std::int64_t(world.CellX(cell.x, cell.y)) - 32;
                const std::int64_t cy = std::int64_t(world.CellY(cell.x, cell.y)) - 36;
                if (3 * std::llabs(x - cx) + 8 * std::llabs(y - cy) > 96) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") picked " << cell.x << ", " << cell.y;
                    ++misses;
                }
            }
    }
}

// Points and map widths at the ends of 32 bits stay defined (the sanitizer build checks the
// arithmetic); far right and down the picked diamond still holds the point.
TEST_F(ProjectionTest, ExtremePointsStayDefined)
{
    struct Case {
        std::int64_t Width, X, Y, Column, Row;
    };
    // Worked through the picking steps by hand.
    const Case cases[] = {
        {0, INT_MIN, INT_MIN, 55924052, -123032915},
        {INT_MAX, INT_MIN, INT_MIN, 1073741823 + 55924052, -123032915 - 1073741823},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.Width << " at " << c.X << ", " << c.Y);
        EXPECT_EQ(projection::CellAt(c.Width, c.X, c.Y), (projection::TCellPos{c.Column, c.Row}));
    }
    for (std::int64_t width : {std::int64_t(0), std::int64_t(100), std::int64_t(INT_MAX) - 1})
        for (std::int64_t x : {std::int64_t(INT_MAX), std::int64_t(INT_MAX) - 31})
            for (std::int64_t y : {std::int64_t(INT_MAX), std::int64_t(INT_MAX) - 11}) {
                const projection::TCellPos cell = projection::CellAt(width, x, y);
                const std::int64_t cx = projection::CellX(cell.Column, cell.Row) - 32;
                const std::int64_t cy = projection::CellY(width, cell.Column, cell.Row) - 36;
                EXPECT_LE(3 * std::llabs(x - cx) + 8 * std::llabs(y - cy), 96) << width << " " << x << " " << y;
            }
    UseWidth(100);
    for (std::int32_t v : {INT_MIN, INT_MIN + 1, -1, INT_MAX - 1, INT_MAX}) {
        std::int32_t column = 0, row = 0;
        world.CellAt(v, v, column, row);
        world.CellAt(v, ~v, column, row); // ~v mirrors v without overflowing
        // The coarse inverse of an extreme point still lands on its reference row.
        const std::int32_t c = world.ColumnAt(v, v);
        const std::int32_t r = world.RowAt(v, v);
        EXPECT_LE(std::llabs(std::int64_t(32) * (std::int64_t(c) + r) - v), 64) << v;
    }
}

} // namespace
