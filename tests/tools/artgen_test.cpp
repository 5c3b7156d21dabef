// Checks the generated sheets: bitmap format, colour key, layout of every tile and byte-identical output.
#include "artgen.h"
#include "background.h"
#include "catalogue/TileCatalogue.h"
#include "image.h"
#include "palette.h"
#include "sheets.h"
#include "tile_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using artgen::IndexedImage;
using artgen::kArtTiles;
using artgen::TileKind;

// Generates the art, in memory or into scratch folders, and checks it against the tile catalogue.
// The ArtFiles tests examine written files byte by byte and the background picture; the ArtSheets
// tests share sheets built once for the suite and look at palette indices, where kTransparent
// marks an empty pixel. Rectangles are half-open throughout: the right column and the bottom row
// lie outside. The two rectangles here are the interface pieces of sheet 3, which the stray-pixel
// test must allow beside the tiles.
constexpr RECT kCursor{0, 409, 18, 427};
constexpr RECT kMarker{36, 437, 100, 465};

// Little-endian, as bitmap files store their fields, whatever the byte order of the host. The
// caller must know that at + 3 lies inside the vector. Bytes 36 04 00 00 give 1078.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

// A folder of our own under the temporary directory, so parallel runs do not share files.
std::filesystem::path ScratchDir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sheets are expensive enough to build once for the whole suite.
class ArtSheets : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        for (int s = 1; s <= artgen::kSheetCount; ++s)
            Built().push_back(artgen::BuildSheet(s));
    }
    // The vector is a function-local static, so it exists from the first call on and outlives the
    // fixture object that each test gets.
    static std::vector<IndexedImage>& Built()
    {
        static std::vector<IndexedImage> sheets;
        return sheets;
    }
    // Sheets are numbered from 1 and the vector from 0: sheet 3 is element 2. The suite set-up
    // must have run.
    static const IndexedImage& Sheet(int number) { return Built()[number - 1]; }

    static int VisibleIn(const IndexedImage& sheet, const RECT& r)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += sheet.At(x, y) != artgen::kTransparent;
        return count;
    }
};

bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Pixel (x, y) of a 64 x 24 diamond whose top row is 0.
bool InDiamond(int x, int y)
{
    // Measured at pixel centres, which keeps the shape symmetric. Row 0 uses up 11.5 / 12 of the
    // sum, leaving room for columns 31 and 32 only; rows 11 and 12 reach from column 1 to column
    // 62.
    return std::fabs(x + 0.5 - 32.0) / 32.0 + std::fabs(y + 0.5 - 12.0) / 12.0 <= 1.0;
}

// Chooses the tiles held to the exact diamond outline: indices 0 to 49 and 197 to 246, less the
// four kinds named below. A new tile in either range is held to it too unless its kind is added to
// the exceptions.
bool IsFlatDiamond(int index)
{
    const TileKind kind = kArtTiles[index].Kind;
    if (kind == TileKind::Empty || kind == TileKind::FountainBasin || kind == TileKind::WaterRocks ||
        kind == TileKind::WaterReeds)
        return false;
    const bool outdoor = index < 50;
    const bool indoor = index >= 197 && index <= 246;
    return outdoor || indoor;
}

TEST(ArtFiles, BitmapsHaveTheLayoutTheLoaderExpects)
{
    const auto dir = ScratchDir("artgen_files");
    artgen::WriteAssets(dir.string());
    for (const char* name : artgen::kAssetFiles) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadAll(dir / name);
        // The file header takes 14 bytes and the info header 40. This has to be an ASSERT, since
        // the header reads below index the vector without checks.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Read32(bytes, 2), bytes.size());
        EXPECT_EQ(Read32(bytes, 14), 40u); // BITMAPINFOHEADER
        EXPECT_EQ(std::int32_t(Read32(bytes, 18)), 640);
        EXPECT_EQ(std::int32_t(Read32(bytes, 22)), 480); // positive: bottom-up
        EXPECT_EQ(Read32(bytes, 30), 0u);                // uncompressed
        const bool background = std::string(name) == "AUX1.BMP";
        EXPECT_EQ(Read16(bytes, 28), background ? 24 : 8);
        if (!background) {
            EXPECT_EQ(Read32(bytes, 46), 256u);
            // Pixel data starts after both headers and 256 colour entries of four bytes each, at
            // offset 1078.
            EXPECT_EQ(Read32(bytes, 10), 14u + 40u + 1024u);
            // Colour table entry 0 is the colour key, pure black.
            EXPECT_EQ(bytes[54], 0);
            EXPECT_EQ(bytes[55], 0);
            EXPECT_EQ(bytes[56], 0);
            // Top-left pixel of the sheet lies in the last stored row.
            const std::size_t lastRow = 1078 + 479u * 640u;
            // Row 0 of the picture is stored row 479, at 1078 + 306560 = 307638. Rows of 640
            // one-byte pixels are already a multiple of four, so no padding enters the sum.
            EXPECT_EQ(bytes[lastRow], 0) << "tile 0 / top-left corner must be transparent";
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ArtFiles, OutputIsByteIdenticalOverTwoRuns)
{
    const auto first = ScratchDir("artgen_run1");
    const auto second = ScratchDir("artgen_run2");
    artgen::WriteAssets(first.string());
    artgen::WriteAssets(second.string());
    for (const char* name : artgen::kAssetFiles)
        EXPECT_EQ(ReadAll(first / name), ReadAll(second / name)) << name;
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
}

TEST(ArtFiles, BackgroundIsNeverTheColourKey)
{
    const artgen::RgbImage picture = artgen::BuildBackground();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const artgen::Rgb c = picture.At(x, y);
            // These are the smallest values that leave a bit set in 5-6-5: 8 >> 3 and 4 >> 2 are
            // both 1. A colour such as (7, 3, 7) would turn into 0, the same as black.
            ASSERT_TRUE(c.R >= 8 || c.G >= 4 || c.B >= 8) << x << "," << y;
        }
}

TEST_F(ArtSheets, EveryVisibleColourSurvivesA565Display)
{
    const auto& palette = artgen::Palette();
    EXPECT_EQ(palette[0], (artgen::Rgb{0, 0, 0}));
    for (int s = 1; s <= artgen::kSheetCount; ++s) {
        // Only indices that occur in the sheet are held to the rule, so an unused palette entry
        // may be any colour. Index 0 is skipped below because it is the colour key itself.
        std::vector<bool> used(256, false);
        for (std::uint8_t index : Sheet(s).Pixels())
            used[index] = true;
        for (int i = 1; i < 256; ++i) {
            if (!used[i])
                continue;
            const artgen::Rgb c = palette[i];
            EXPECT_TRUE(c.R >= 8 || c.G >= 4 || c.B >= 8) << "sheet " << s << " index " << i;
        }
    }
}

TEST_F(ArtSheets, EveryTileHasArtInsideItsRectangle)
{
    EXPECT_EQ(VisibleIn(Sheet(1), TileCatalogue[0].Source), 0) << "tile 0 is fully transparent";
    for (int index = 1; index < kTileCount; ++index) {
        const TTileEntry& entry = TileCatalogue[index];
        // The bound grows with the rectangle: a 64 x 28 tile has 1792 pixels, and 1792 / 40 rounds
        // down to 44, so at least 45 must be visible.
        const RECT& r = entry.Source;
        // A handful of pixels would be a stray dot, not a tile.
        EXPECT_GT(VisibleIn(Sheet(entry.Sheet), r), r.Width() * r.Height() / 40)
            << "tile " << index << " " << kArtTiles[index].Name;
    }
}

TEST_F(ArtSheets, NothingIsDrawnOutsideTheTilesAndInterfacePieces)
{
    for (int s = 1; s <= artgen::kSheetCount; ++s) {
        const IndexedImage& sheet = Sheet(s);
        int stray = 0;
        for (int y = 0; y < sheet.Height(); ++y)
            for (int x = 0; x < sheet.Width(); ++x) {
                if (sheet.At(x, y) == artgen::kTransparent)
                    continue;
                // An interface piece settles ownership at once; otherwise the catalogue is
                // searched until some tile of this sheet covers the pixel.
                bool owned = s == 3 && (Inside(kCursor, x, y) || Inside(kMarker, x, y));
                for (int i = 0; i < kTileCount && !owned; ++i)
                    owned = TileCatalogue[i].Sheet == s && Inside(TileCatalogue[i].Source, x, y);
                stray += !owned;
            }
        EXPECT_EQ(stray, 0) << "sheet " << s;
    }
}

TEST_F(ArtSheets, GroundDiamondsFillTheBottom24RowsExactly)
{
    for (int index = 0; index < kTileCount; ++index) {
        if (!IsFlatDiamond(index))
            continue;
        const TTileEntry& entry = TileCatalogue[index];
        const IndexedImage& sheet = Sheet(entry.Sheet);
        int outside = 0;
        int holes = 0;
        // The rectangle is read as 28 rows with the diamond in rows 4 to 27, so the first four
        // must be empty. Pixels outside the diamond and gaps within it are counted apart, which
        // tells a failure of one sort from the other.
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool visible = sheet.At(entry.Source.left + x, entry.Source.top + y) != artgen::kTransparent;
                const bool diamond = y >= 4 && InDiamond(x, y - 4);
                outside += visible && !diamond;
                holes += !visible && diamond;
            }
        EXPECT_EQ(outside, 0) << "tile " << index << " " << kArtTiles[index].Name;
        EXPECT_EQ(holes, 0) << "tile " << index << " " << kArtTiles[index].Name;
    }
}

TEST_F(ArtSheets, InterfacePiecesSitAtTheirRectangles)
{
    const IndexedImage& sheet = Sheet(3);
    const auto& palette = artgen::Palette();
    // Cursor: the hot spot is its top-left pixel; the arrow is white with a dark outline.
    EXPECT_NE(sheet.At(kCursor.left, kCursor.top), artgen::kTransparent);
    int white = 0;
    for (int y = kCursor.top; y < kCursor.bottom; ++y)
        for (int x = kCursor.left; x < kCursor.right; ++x)
            white += palette[sheet.At(x, y)] == artgen::Rgb{255, 255, 255};
    EXPECT_GT(white, 30);
    EXPECT_EQ(sheet.At(kCursor.right - 1, kCursor.top), artgen::kTransparent) << "arrow points up-left";
    // Marker: a red diamond in the bottom 24 rows of its rectangle.
    EXPECT_EQ(VisibleIn(sheet, {kMarker.left, kMarker.top, kMarker.right, kMarker.top + 4}), 0);
    int red = 0;
    int visible = 0;
    for (int y = kMarker.top + 4; y < kMarker.bottom; ++y)
        for (int x = kMarker.left; x < kMarker.right; ++x) {
            const std::uint8_t index = sheet.At(x, y);
            if (index == artgen::kTransparent)
                continue;
            ++visible;
            const artgen::Rgb c = palette[index];
            // Red must exceed green and blue together: (200, 90, 90) counts, (200, 120, 90) does
            // not. The equality below asks this of every visible pixel.
            red += c.R > c.G + c.B;
        }
    // The bound is 512 pixels. A full diamond covers about half of the 64 x 24 box, some 768.
    EXPECT_GT(visible, 64 * 24 / 3);
    EXPECT_EQ(red, visible);
    EXPECT_EQ(TileCatalogue[387].Source, kMarker);
}

TEST_F(ArtSheets, FireImagesDifferAndDoorsHaveOpenTwins)
{
    // Counts the positions where two tiles hold different palette indices. The size comes from the
    // first tile alone, so both must be equally large; the door pairs assert that before calling.
    auto differing = [&](int a, int b) {
        const TTileEntry& ea = TileCatalogue[a];
        const TTileEntry& eb = TileCatalogue[b];
        int count = 0;
        for (int y = 0; y < ea.Source.Height(); ++y)
            for (int x = 0; x < ea.Source.Width(); ++x)
                count += Sheet(ea.Sheet).At(ea.Source.left + x, ea.Source.top + y) !=
                         Sheet(eb.Sheet).At(eb.Source.left + x, eb.Source.top + y);
        return count;
    };
    for (auto [a, b] : {std::pair{270, 271}, std::pair{273, 274}}) {
        const int changed = differing(a, b);
        EXPECT_GT(changed, 20) << a << " and " << b << " are the two images of one fire";
        // The upper bound is 2080 pixels, a quarter of a 64 x 130 area.
        EXPECT_LT(changed, 64 * 130 / 4) << "only the flames flicker";
    }
    for (const artgen::TDoorPair& pair : artgen::kDoorPairs) {
        const RECT& closed = TileCatalogue[pair.Closed].Source;
        ASSERT_EQ(closed.Width(), TileCatalogue[pair.Open].Source.Width());
        ASSERT_EQ(closed.Height(), TileCatalogue[pair.Open].Source.Height());
        EXPECT_GT(differing(pair.Closed, pair.Open), 40) << pair.Closed;
    }
}

} // namespace
