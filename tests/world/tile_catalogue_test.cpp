// Checks the tile catalogue against the known sheet layout.
#include "catalogue/TileCatalogue.h"

#include <gtest/gtest.h>

namespace {

// Checks TileCatalogue in three ways: chosen entries compared field by field, bounds for the
// indexes below kTileCount, and a pairwise search for rectangles that share pixels. The tests just
// read the catalogue, so their order does not matter. They use EXPECT rather than ASSERT, so one
// run can report several bad entries, with the index in the trace or message.
struct CatalogueCase {
    int Index;
    std::int32_t Sheet;
    RECT Source;
    std::uint16_t HeightStep;
};

// Several rows sit on either side of a change. Tile 9 ends its row at x 640 and tile 10 restarts
// at x 0, y 28; tiles 64 and 65 are neighbours in one row, yet their steps are 5 and 20.
constexpr CatalogueCase kCases[] = {
    {0, 1, {0, 0, 64, 28}, 5},         {9, 1, {576, 0, 640, 28}, 5},        {10, 1, {0, 28, 64, 56}, 5},
    {49, 1, {576, 112, 640, 140}, 5},  {50, 1, {0, 140, 64, 190}, 5},       {64, 1, {256, 190, 320, 240}, 5},
    {65, 1, {320, 190, 384, 240}, 20}, {74, 1, {256, 240, 320, 300}, 5},    {75, 1, {320, 240, 384, 300}, 30},
    {80, 1, {0, 300, 64, 370}, 40},    {99, 1, {576, 370, 640, 440}, 40},   {100, 2, {0, 0, 64, 130}, 5},
    {149, 2, {576, 380, 640, 440}, 5}, {150, 3, {0, 0, 200, 220}, 220},     {152, 3, {400, 0, 600, 220}, 220},
    {153, 3, {0, 220, 150, 370}, 150}, {156, 3, {450, 220, 600, 370}, 150}, {157, 4, {0, 0, 64, 130}, 5},
    {196, 4, {576, 390, 640, 470}, 5}, {197, 5, {0, 0, 64, 28}, 5},         {256, 5, {576, 140, 640, 200}, 5},
    {266, 5, {576, 200, 640, 280}, 5}, {276, 5, {576, 280, 640, 410}, 5},   {277, 6, {0, 0, 64, 140}, 5},
    {306, 6, {576, 280, 640, 420}, 5}, {336, 7, {576, 260, 640, 390}, 5},   {346, 7, {576, 390, 640, 470}, 5},
    {376, 8, {576, 260, 640, 390}, 5}, {386, 8, {576, 390, 640, 470}, 5},   {387, 3, {36, 437, 100, 465}, 5},
};

TEST(TileCatalogue, KnownEntries)
{
    for (const CatalogueCase& c : kCases) {
        SCOPED_TRACE(c.Index);
        const TTileEntry& entry = TileCatalogue[c.Index];
        EXPECT_EQ(entry.Sheet, c.Sheet);
        EXPECT_EQ(entry.Source, c.Source);
        EXPECT_EQ(entry.HeightStep, c.HeightStep);
    }
}

TEST(TileCatalogue, EveryEntryIsANonEmptyRectangleInsideItsSheet)
{
    for (int index = 0; index < kTileCount; ++index) {
        SCOPED_TRACE(index);
        const TTileEntry& entry = TileCatalogue[index];
        EXPECT_GE(entry.Sheet, 1);
        EXPECT_LE(entry.Sheet, 8);
        EXPECT_GE(entry.Source.left, 0);
        EXPECT_GE(entry.Source.top, 0);
        // Right and bottom are exclusive, so they may equal the sheet size.
        EXPECT_LE(entry.Source.right, kSheetWidth);
        EXPECT_LE(entry.Source.bottom, kSheetHeight);
        EXPECT_GT(entry.Source.Width(), 0);
        EXPECT_GT(entry.Source.Height(), 0);
    }
}

TEST(TileCatalogue, TilesOfOneSheetDoNotOverlap)
{
    for (int a = 0; a < kTileCount; ++a) {
        // Starting at a + 1 visits a pair once and keeps a tile from being compared with itself.
        for (int b = a + 1; b < kTileCount; ++b) {
            const TTileEntry& first = TileCatalogue[a];
            const TTileEntry& second = TileCatalogue[b];
            if (first.Sheet != second.Sheet)
                continue;
            // One clear axis is enough. Tiles 0 and 10 share their columns, but 28 <= 28 in y sets
            // them apart, so touching edges pass.
            const bool apart = first.Source.right <= second.Source.left || second.Source.right <= first.Source.left ||
                               first.Source.bottom <= second.Source.top || second.Source.bottom <= first.Source.top;
            EXPECT_TRUE(apart) << "tiles " << a << " and " << b;
        }
    }
}

} // namespace
