// Reading and writing map cells: layers, the level clamp, the fire animation, flags, edges.
#include "map/OvMap.h"
#include "world/OvMain.h"

#include "map_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Loads a small map of numbered cells from memory and checks how TMap reads and writes single
// cells by layer, column and row. The fixture gives each of its tests a fresh 4 x 3 map and sets
// the global FrameCount to 0, because what the ground layer shows depends on it. Tests write with
// SetCell and read back with GetCell or HasFlag. Width and height differ, so swapping column and
// row shows up.
constexpr std::int32_t kWidth = 4;
constexpr std::int32_t kHeight = 3;

// Every cell distinct, so that a read from the wrong record shows.
TMapCell NumberedCell(int column, int row)
{
    // Cell (2, 1) has n = 1 * 4 + 2 = 6: ground 7, overlay 206, extra word -1006, extra byte 244,
    // flags 0x86 and level 6. The remainder by 11 keeps the level within 0 to 10, so the clamp has
    // nothing to change; the last cell, n = 11, is back at level 0.
    TMapCell cell{};
    const int n = row * kWidth + column;
    cell.Ground = std::int16_t(n + 1);
    cell.Overlay = std::int16_t(200 + n);
    cell.ExtraWord = std::int16_t(-1000 - n);
    cell.ExtraByte = std::uint8_t(250 - n);
    cell.Flags = std::uint8_t(0x80 | n);
    cell.Level = std::uint8_t(n % 11);
    cell.DoorState = 0;
    return cell;
}

class MapCellTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // FrameCount is shared by the whole program, so the old value is kept here and put back in
        // TearDown.
        savedFrameCount_ = FrameCount;
        FrameCount = 0;
        std::vector<TMapCell> cells;
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column)
                cells.push_back(NumberedCell(column, row));
        mapfixture::LoadBytes(map, mapfixture::EncodeMap(kWidth, kHeight, cells));
    }
    void TearDown() override { FrameCount = savedFrameCount_; }

    // Takes a snapshot through GetCell: 8 layers of 12 cells, 96 values. Two snapshots compare
    // cleanly only at the same FrameCount, since the ground layer may animate.
    std::vector<std::int16_t> EveryLayerOfEveryCell() const
    {
        std::vector<std::int16_t> values;
        for (int layer = 0; layer <= 7; ++layer)
            for (int row = 0; row < kHeight; ++row)
                for (int column = 0; column < kWidth; ++column)
                    values.push_back(map.GetCell(std::uint8_t(layer), column, row));
        return values;
    }

    TMap map;

  private:
    std::int32_t savedFrameCount_ = 0;
};

TEST_F(MapCellTest, EachLayerReadsItsFieldOfTheRightCell)
{
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            SCOPED_TRACE(testing::Message() << "cell " << column << "," << row);
            const TMapCell expected = NumberedCell(column, row);
            EXPECT_EQ(map.GetCell(LayerGround, column, row), expected.Ground);
            EXPECT_EQ(map.GetCell(LayerLevel, column, row), expected.Level);
            EXPECT_EQ(map.GetCell(LayerDoorState, column, row), 0);
            EXPECT_EQ(map.GetCell(LayerOverlay, column, row), expected.Overlay);
            EXPECT_EQ(map.GetCell(LayerExtraWord, column, row), expected.ExtraWord);
            // Byte layers come back zero-extended, never negative.
            EXPECT_EQ(map.GetCell(LayerExtraByte, column, row), expected.ExtraByte);
            EXPECT_EQ(map.GetCell(LayerFlags, column, row), expected.Flags);
            // The marks are not among the fields a map file stores for a cell; they are at 1 after
            // a load.
            EXPECT_EQ(map.GetCell(LayerMarks, column, row), 1);
        }
    }
}

TEST_F(MapCellTest, OutsideTheMapReadsZeroAndWritesNothing)
{
    struct Place {
        std::uint8_t Layer;
        std::int32_t Column;
        std::int32_t Row;
    };
    // Columns must be checked on their own, not only the flat index: (4, 0) would give index 4,
    // which is cell (0, 1), and (-4, 1) would give 0, which is cell (0, 0). The INT_MIN and
    // INT_MAX rows would overflow if the index were worked out before the check. Numbers from 8 up
    // name no layer, so they read 0 even on a cell that exists.
    const Place places[] = {
        {LayerGround, -1, 0},
        {LayerGround, 0, -1},
        {LayerGround, kWidth, 0},
        {LayerGround, 0, kHeight},
        {LayerOverlay, kWidth - 1, kHeight},
        {LayerFlags, INT_MIN, 0},
        {LayerFlags, 0, INT_MIN},
        {LayerExtraWord, INT_MAX, INT_MAX},
        {LayerExtraWord, INT_MAX, 0},
        {LayerGround, 0, INT_MAX},
        {LayerMarks, -kWidth, 1},
        {8, 0, 0},
        {9, 1, 1},
        {255, kWidth - 1, kHeight - 1},
    };
    const std::vector<std::int16_t> before = EveryLayerOfEveryCell();
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << "layer " << int(p.Layer) << " at " << p.Column << "," << p.Row);
        EXPECT_EQ(map.GetCell(p.Layer, p.Column, p.Row), 0);
        map.SetCell(p.Layer, p.Column, p.Row, 77);
    }
    EXPECT_EQ(EveryLayerOfEveryCell(), before);
}

TEST_F(MapCellTest, SetCellWritesWordsWholeAndBytesByTheirLowByte)
{
    struct Write {
        std::uint8_t Layer;
        std::int16_t Value;
        std::int16_t ReadBack;
    };
    // Ground, overlay and extra word keep all 16 bits and their sign. Door state, extra byte,
    // flags and marks keep the low byte and read back as 0 to 255, so 0x1234 comes back as 0x34
    // and -1 as 255.
    const Write writes[] = {
        {LayerGround, 387, 387},      {LayerGround, -5, -5},
        {LayerOverlay, 32767, 32767}, {LayerOverlay, -32768, -32768},
        {LayerExtraWord, -2, -2},     {LayerDoorState, 0x1234, 0x34},
        {LayerDoorState, -1, 255},    {LayerExtraByte, 0x00FF, 255},
        {LayerFlags, 0x7F18, 0x18},   {LayerMarks, 0x0102, 2},
        {LayerMarks, 0, 0},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(testing::Message() << "layer " << int(w.Layer) << " value " << w.Value);
        map.SetCell(w.Layer, 2, 1, w.Value);
        EXPECT_EQ(map.GetCell(w.Layer, 2, 1), w.ReadBack);
        // The neighbours in the block are untouched.
        EXPECT_EQ(map.GetCell(LayerGround, 1, 1), NumberedCell(1, 1).Ground);
        EXPECT_EQ(map.GetCell(LayerGround, 3, 1), NumberedCell(3, 1).Ground);
    }
}

TEST_F(MapCellTest, LevelIsClampedByItsLowByteReadAsSigned)
{
    struct Clamp {
        std::int16_t Value;
        std::int16_t Stored;
    };
    // The low byte is taken first, read as signed, and only then held to 0 to 10. 300 is 0x012C,
    // whose low byte 44 becomes 10; 128 reads as -128 and becomes 0; 32767 ends in 0xFF, which is
    // -1, and becomes 0 too. Clamping the whole word first would give 10 for 128.
    const Clamp cases[] = {
        {0, 0},    {5, 5},  {10, 10}, {11, 10},    {127, 10},   {128, 0},   {255, 0},
        {300, 10}, {-1, 0}, {256, 0}, {0x0105, 5}, {-32768, 0}, {32767, 0},
    };
    for (const Clamp& c : cases) {
        SCOPED_TRACE(c.Value);
        map.SetCell(LayerLevel, 1, 2, c.Value);
        EXPECT_EQ(map.GetCell(LayerLevel, 1, 2), c.Stored);
    }
}

TEST_F(MapCellTest, FiresTradeImagesEverySecondPairOfFrames)
{
    struct Phase {
        std::int16_t Stored;
        std::int32_t Frame;
        std::int16_t Shown;
    };
    // 270 and 271 trade places, and so do 273 and 274; 269, 272 and 275 stay as they are. The
    // images are swapped when the frame divided by 2 is odd: frames 2 and 3 give 1, frames 4 and 5
    // give 2. Division cuts towards zero, so -1 gives 0 and keeps the image while -2 and -3 give
    // -1 and swap it. A right shift would get the negative frames wrong.
    const Phase phases[] = {
        {270, 0, 270},  {270, 1, 270},  {270, 2, 271},  {270, 3, 271},  {270, 4, 270},       {270, 5, 270},
        {270, 6, 271},  {270, 7, 271},  {271, 0, 271},  {271, 2, 270},  {273, 1, 273},       {273, 3, 274},
        {274, 6, 273},  {274, 9, 274},  {272, 2, 272},  {272, 3, 272},  {269, 2, 269},       {275, 2, 275},
        {270, -1, 270}, {270, -2, 271}, {270, -3, 271}, {270, -4, 270}, {270, INT_MAX, 271},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(testing::Message() << p.Stored << " at frame " << p.Frame);
        map.SetCell(LayerGround, 0, 0, p.Stored);
        // During the write above FrameCount still holds the previous phase's value, so the image
        // shown must depend on the frame at the time of reading alone.
        FrameCount = p.Frame;
        EXPECT_EQ(map.GetCell(LayerGround, 0, 0), p.Shown);
        // Only the ground layer animates.
        map.SetCell(LayerOverlay, 0, 0, p.Stored);
        EXPECT_EQ(map.GetCell(LayerOverlay, 0, 0), p.Stored);
    }
}

TEST_F(MapCellTest, FlagKindsReadTheirBits)
{
    struct FlagCase {
        std::uint8_t Flags;
        std::uint8_t Kind;
        bool Set;
    };
    // Kinds 1 to 3 compare the low two bits as one number, so flags 7 has kind 3 but neither 1 nor
    // 2. Kinds 4 to 7 each test a single bit: 4, 8, 16 and 32. Thus 24 has both 5 and 6, and 0xEF
    // lacks 6 because bit 16 is clear. Kinds 0, 8 and 255 are false even with every bit set.
    const FlagCase cases[] = {
        {7, 3, true},       {7, 1, false},    {7, 2, false},    {7, 4, true},     {1, 1, true},
        {2, 2, true},       {3, 3, true},     {2, 1, false},    {1, 3, false},    {0, 1, false},
        {0, 3, false},      {4, 4, true},     {3, 4, false},    {8, 5, true},     {16, 6, true},
        {32, 7, true},      {24, 5, true},    {24, 6, true},    {0xFF, 0, false}, {0xFF, 8, false},
        {0xFF, 255, false}, {0xC7, 5, false}, {0xEF, 6, false}, {64, 7, false},   {0xDF, 7, false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.Flags) << " kind " << int(c.Kind));
        map.SetCell(LayerFlags, 3, 2, c.Flags);
        EXPECT_EQ(map.HasFlag(c.Kind, 3, 2), c.Set);
    }
}

TEST_F(MapCellTest, NoFlagIsSetOutsideTheMap)
{
    // The range takes in kinds 0 and 8, one step beyond the valid ones at either end.
    for (int kind = 0; kind <= 8; ++kind) {
        EXPECT_FALSE(map.HasFlag(std::uint8_t(kind), -1, 0)) << kind;
        EXPECT_FALSE(map.HasFlag(std::uint8_t(kind), 0, kHeight)) << kind;
    }
}

TEST_F(MapCellTest, ReleaseLeavesAnEmptyMap)
{
    map.Release();
    EXPECT_EQ(map.Width(), 0);
    EXPECT_EQ(map.Height(), 0);
    EXPECT_EQ(map.FindCell(0, 0), nullptr);
    EXPECT_EQ(map.GetCell(LayerGround, 0, 0), 0);
    EXPECT_EQ(map.GetCell(LayerMarks, 0, 0), 0);
    EXPECT_FALSE(map.CanStep(0, 0, 0, 0));
    // Loading had filled the header with the pattern, so zeros here show that Release clears it as
    // well.
    for (std::uint8_t byte : map.Header())
        EXPECT_EQ(byte, 0);
}

TEST(MapCell, ANewMapIsEmpty)
{
    // Being const, the map also holds the methods used here to const access.
    const TMap map;
    EXPECT_EQ(map.Width(), 0);
    EXPECT_EQ(map.Height(), 0);
    EXPECT_TRUE(map.Name().empty());
    EXPECT_EQ(map.GetCell(LayerGround, 0, 0), 0);
    EXPECT_FALSE(map.CanStep(0, 0, 0, 0));
}

} // namespace
