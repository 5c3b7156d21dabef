// A maker's edits both ways: tileset pictures go back into the sheets and the game's bitmaps,
// exports cut from a data folder's sheets, no command replaces an edited file without
// --force, and the pictures an editor's save spoilt are named in warnings.
#include "archive_convert.h"
#include "commands.h"
#include "sheets_convert.h"
#include "sheets_pictures.h"
#include "sheets_quantise.h"
#include "sheets_tilesets.h"
#include "support/own_folder.h"
#include "tiled_tilesets.h"
#include "world/TileData.h"
#include "written_files.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

using namespace orvotool;
using orvo_image::IndexedImage;
using orvo_image::Rgba;
using orvo_image::RgbaImage;
namespace fs = std::filesystem;

// Parses one command line in an app of its own, so no option set by an earlier call carries over.
// What the parse or a command throws is not caught here, and that is how the tests get to see
// FilesKept.
void RunTool(std::vector<std::string> words)
{
    CLI::App app;
    AddMapCommands(app);
    AddSheetCommands(app);
    AddArchiveCommands(app);
    // CLI11 expects the program name in argv[0], as main() would get it. The other pointers borrow
    // from words, so that vector must stay unchanged until parse returns.
    std::vector<const char*> argv{"orvotool"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    app.parse(int(argv.size()), argv.data());
}

std::string Built(const char* name)
{
    // Plain string joining with no separator, so the folder's text has to end in one already.
    return testsupport::OwnFolder() + name;
}

// The tileset of the first ground tiles, and the tile of it the tests paint.
const TiledTileset& GroundTiles()
{
    // The reference returned points into the list TiledTilesets() hands out, so that list has to
    // outlive this call. A missing tileset throws, because every later position would be
    // meaningless without it.
    for (const TiledTileset& set : TiledTilesets())
        if (set.Kind == TilesetKind::Catalogue && set.Sheet == 1 && set.FirstTile == 0)
            return set;
    throw std::logic_error("no tileset starts at tile 0");
}
// The neighbour, kPainted + 1, is in use too: TwoOwnColours keeps clear of the colours of both,
// and the test that edits both pictures writes them as plain 12 and 13. A change here has to be
// made there as well.
constexpr int kPainted = 12;

// The index counts from the tileset's first tile and is not checked. The result holds two places
// for one tile: X and Y in the sheet, PictureX and PictureY in the tileset picture. Mixing the
// pairs would paint or read another spot.
SheetTile Tile(int index)
{
    return TilesOfTileset(GroundTiles())[std::size_t(index)];
}

// Keeps the indexed form of the decoded sheet, so tests can compare palette indices and the table
// itself, not just the colours seen.
IndexedImage BuiltSheet(const char* name)
{
    return DecodeSheetFile(orvo_image::ReadFile(fs::path(ORVO_ASSET_DIR) / (std::string(name) + ".BMP")), name).indexed;
}

// Red goes into bits 16 to 23, green into 8 to 15, blue into 0 to 7, so {255, 0, 255} gives
// 0xFF00FF. Alpha is dropped, which lets the result be compared with a palette entry masked by
// 0xFFFFFF.
std::uint32_t Packed(const Rgba& c)
{
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

// Undoes Packed and makes the colour opaque: 0x123456 gives {0x12, 0x34, 0x56, 255}. Each cast
// cuts off the higher bits, so an unmasked palette entry may be passed.
Rgba Colour(std::uint32_t c)
{
    return {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255};
}

// Two visible entries of sheet 1's table, each of a colour no other entry has and the
// painted tiles do not show.
std::pair<int, int> TwoOwnColours()
{
    const IndexedImage sheet = BuiltSheet("PAROLA1");
    // Marks every palette index shown on tiles 12 and 13. A tile painted in an unmarked colour
    // then differs from its old self in every pixel, and finding that colour later proves the edit
    // arrived.
    std::vector<bool> onPaintedTiles(256, false);
    for (int index : {kPainted, kPainted + 1})
        for (int dy = 0; dy < GroundTiles().TileHeight; ++dy)
            for (int dx = 0; dx < GroundTiles().TileWidth; ++dx)
                onPaintedTiles[sheet.At(Tile(index).X + dx, Tile(index).Y + dy)] = true;
    std::vector<int> found;
    // Starts at 1 because the tests read index 0 as the colour key. The search ends as soon as two
    // entries are found.
    for (int i = 1; i < sheet.colours && found.size() < 2; ++i) {
        const std::uint32_t c = sheet.palette[std::size_t(i)] & 0xFFFFFF;
        if (FallsOnColourKey(c) || onPaintedTiles[std::size_t(i)])
            continue;
        // The entry counts itself, so a count of 1 means no other entry shares its colour. With a
        // duplicate, one colour would fit two indices, and a comparison by index could fail on a
        // correct import.
        if (std::count_if(sheet.palette.begin(), sheet.palette.begin() + sheet.colours,
                          [&](std::uint32_t p) { return (p & 0xFFFFFF) == c; }) == 1)
            found.push_back(i);
    }
    if (found.size() < 2)
        throw std::logic_error("sheet 1 has too few colours of its own");
    return {found[0], found[1]};
}

// Fills the whole rectangle of a tile, corners included, and sets alpha along with the colour. x
// and y are in the picture's own coordinates, so callers with a tileset picture pass PictureX and
// PictureY.
void PaintTile(RgbaImage& picture, int x, int y, Rgba colour)
{
    for (int dy = 0; dy < GroundTiles().TileHeight; ++dy)
        for (int dx = 0; dx < GroundTiles().TileWidth; ++dx)
            picture.At(x + dx, y + dy) = colour;
}

// The colour of every pixel of the painted tile of sheet 1, or nothing when they differ.
std::optional<std::uint32_t> TileColour(const IndexedImage& sheet, int index)
{
    const SheetTile tile = Tile(index);
    // Compares colours looked up in the table, not indices, so the answer also holds for a sheet
    // whose table was made anew and numbers its entries differently.
    const std::uint32_t first = sheet.palette[sheet.At(tile.X, tile.Y)] & 0xFFFFFF;
    for (int dy = 0; dy < GroundTiles().TileHeight; ++dy)
        for (int dx = 0; dx < GroundTiles().TileWidth; ++dx)
            if ((sheet.palette[sheet.At(tile.X + dx, tile.Y + dy)] & 0xFFFFFF) != first)
                return std::nullopt;
    return first;
}

// Looks for a piece of a line, so a test can name the part that matters and leave the rest of the
// wording free.
bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

// Used for failure messages, to show all the lines an import really gave; no lines give an empty
// string.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// Gives each test a folder of its own and removes it afterwards. The process id and the test's
// name are in the folder's name, so tests run at the same time do not meet.
class EditsBothWays : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("orvotool_edits_" + std::to_string(getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a run that was stopped before TearDown may have left a
        // folder of this very name. remove_all on a folder that is not there is no error.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A data folder holding the built sheets under the given spelling of each name.
    fs::path DataFolder(const std::function<std::string(const std::string&)>& spelling)
    {
        const fs::path data = folder_ / "data";
        fs::create_directories(data);
        // spelling gets the bare sheet name and must return the full file name, extension
        // included. copy_file throws when the target exists, so two slots must not be given the
        // same name.
        for (const SheetSlot& slot : SheetSlots())
            fs::copy_file(fs::path(ORVO_ASSET_DIR) / (slot.name + ".BMP"), data / spelling(slot.name));
        return data;
    }

    fs::path folder_;
};

// Makes the same edit in two colours. A colour from the sheet's table must come back exactly, with
// every other index unchanged; a colour the table lacks forces a new table, where a near match is
// enough. The import is checked first in memory, for its report, and then through the command, for
// the file.
TEST_F(EditsBothWays, AnEditedTilesetPictureReachesTheGamesBitmap)
{
    const IndexedImage built = BuiltSheet("PAROLA1");
    const int own = TwoOwnColours().first;
    // A colour no entry of the table has, for the sheet to be quantised around it.
    Rgba foreign{255, 0, 255, 255};
    // Tries other greens until no entry in use matches. Green starts at 0, so the first step wraps
    // to 255: FF00FF is followed by FFFFFF, then FFFEFF.
    while (std::find_if(built.palette.begin(), built.palette.begin() + built.colours, [&](std::uint32_t p) {
               return (p & 0xFFFFFF) == Packed(foreign);
           }) != built.palette.begin() + built.colours)
        --foreign.g;
    struct Case {
        const char* what;
        Rgba colour;
        bool quantised;
    };
    const Case cases[] = {
        {"a colour of the sheet's own table", Colour(built.palette[std::size_t(own)]), false},
        {"a colour the table lacks", foreign, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path town = folder_ / "town", data = folder_ / "data";
        // The map export puts the tileset pictures beside town.tmx. One of them is then edited in
        // place, as a maker would do it.
        RunTool({"map", "export", Built("Parola.HMp"), (town / "town.tmx").string()});
        const fs::path picture = town / (GroundTiles().File + ".png");
        RgbaImage tiles = orvo_image::ReadPng(picture);
        PaintTile(tiles, Tile(kPainted).PictureX, Tile(kPainted).PictureY, c.colour);
        orvo_image::WritePng(picture, tiles);

        std::vector<SheetImport> report;
        const std::vector<OutputFile> files = SheetBmpFiles(town, &report);
        // An ASSERT, because report[0] is read next and has to be there.
        ASSERT_EQ(files.size(), 1u) << "only the sheet the picture changes is made";
        EXPECT_EQ(report[0].pastedTiles, 1);
        EXPECT_EQ(report[0].quantised, c.quantised);
        EXPECT_TRUE(Contains(report[0].lines, GroundTiles().File + ".png: 1 edited tile into PAROLA1"))
            << Joined(report[0].lines);

        // Through the command, into the bitmap the game loads.
        RunTool({"sheets", "import", town.string(), data.string()});
        EXPECT_FALSE(fs::exists(data / "PAROLA2.BMP"));
        const IndexedImage sheet = DecodeSheetFile(orvo_image::ReadFile(data / "PAROLA1.BMP"), "PAROLA1").indexed;
        const std::optional<std::uint32_t> painted = TileColour(sheet, kPainted);
        ASSERT_TRUE(painted.has_value());
        if (c.quantised) {
            const Rgba got = Colour(*painted);
            // Adds up the differences of the three channels. A painted FF00FF that came back as
            // F800F8 would give 7 + 0 + 7 = 14, which passes; more than 24 fails.
            EXPECT_LE(std::abs(got.r - c.colour.r) + std::abs(got.g - c.colour.g) + std::abs(got.b - c.colour.b), 24);
        } else {
            EXPECT_EQ(*painted, Packed(c.colour));
        }
        // Everything else stays: the same pixels on the same table, or the key where it was.
        const SheetTile tile = Tile(kPainted);
        // Counts changed pixels outside the painted tile. After quantising, the indices may be
        // numbered anew, so there only a pixel that became the key or stopped being it counts: 17
        // turning into 40 is fine, 17 turning into 0 is not. Without quantising, any other index
        // counts.
        int moved = 0;
        for (int y = 0; y < sheet.height; ++y)
            for (int x = 0; x < sheet.width; ++x) {
                if (x >= tile.X && x < tile.X + GroundTiles().TileWidth && y >= tile.Y &&
                    y < tile.Y + GroundTiles().TileHeight)
                    continue;
                moved +=
                    c.quantised ? (sheet.At(x, y) == 0) != (built.At(x, y) == 0) : sheet.At(x, y) != built.At(x, y);
            }
        EXPECT_EQ(moved, 0);
        // The next import finds nothing new and leaves the bitmap as it is.
        const std::vector<std::uint8_t> before = orvo_image::ReadFile(data / "PAROLA1.BMP");
        // Runs without --force, so the test would also fail here if the tool took its own bitmap
        // for an edited one and threw FilesKept.
        RunTool({"sheets", "import", town.string(), data.string()});
        EXPECT_EQ(orvo_image::ReadFile(data / "PAROLA1.BMP"), before);
        // The next case needs pictures as exported. With the edited one still in place, its map
        // export would refuse to replace it.
        fs::remove_all(town);
        fs::remove_all(data);
    }
}

// Edits the sheet picture, the tileset picture, both or neither, and checks which edit ends up in
// PAROLA1. The two sources use different colours, so the colour found on a tile tells which
// picture it came from.
TEST_F(EditsBothWays, ATileEditedInBothPicturesTakesTheTilesetPictures)
{
    const auto [sheetColour, tilesetColour] = TwoOwnColours();
    const IndexedImage built = BuiltSheet("PAROLA1");
    const std::uint32_t inSheet = built.palette[std::size_t(sheetColour)] & 0xFFFFFF;
    const std::uint32_t inTileset = built.palette[std::size_t(tilesetColour)] & 0xFFFFFF;
    struct Case {
        const char* what;
        int sheetTile = -1, tilesetTile = -1; // edited tiles, -1 for none
        // The colour expected on tiles 12 and 13; nullopt means the tile stays as built.
        std::optional<std::uint32_t> want12, want13;
        std::string line; // a part of the line PAROLA1's import gives, if any
        bool withoutRecord = false;
    };
    const std::string both = "edited in PAROLA1.png as well, where the tileset picture wins";
    const std::string unknown = "does not say which picture was edited: PAROLA1.png is taken";
    // With edits on different tiles both survive: the sheet's colour on 12 and the tileset's on
    // 13. In the last case the same edits are made but the record is gone, so only the sheet's
    // edit is kept and tile 13 stays as built.
    const Case cases[] = {
        {"neither", -1, -1, std::nullopt, std::nullopt, ""},
        {"the sheet only", 12, -1, inSheet, std::nullopt, ""},
        {"the tileset picture only", -1, 12, inTileset, std::nullopt, "1 edited tile into PAROLA1"},
        {"both, the same tile", 12, 12, inTileset, std::nullopt, both},
        {"both, other tiles", 12, 13, inSheet, inTileset, "1 edited tile into PAROLA1"},
        // Pictures copied without the record: which one changed is not known.
        {"both, other tiles, no record", 12, 13, inSheet, std::nullopt, unknown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path art = folder_ / "art";
        RunTool({"sheets", "export", art.string()});
        if (c.sheetTile >= 0) {
            IndexedImage sheet;
            ASSERT_TRUE(orvo_image::ReadIndexedPng(art / "PAROLA1.png", sheet));
            const SheetTile tile = Tile(c.sheetTile);
            // Writes palette indices straight into the indexed picture, so the edit brings in no
            // new colour and the table stays as it was.
            for (int dy = 0; dy < GroundTiles().TileHeight; ++dy)
                for (int dx = 0; dx < GroundTiles().TileWidth; ++dx)
                    sheet.At(tile.X + dx, tile.Y + dy) = std::uint8_t(sheetColour);
            orvo_image::WritePng(art / "PAROLA1.png", sheet);
        }
        if (c.tilesetTile >= 0) {
            const fs::path picture = art / (GroundTiles().File + ".png");
            RgbaImage tiles = orvo_image::ReadPng(picture);
            PaintTile(tiles, Tile(c.tilesetTile).PictureX, Tile(c.tilesetTile).PictureY, Colour(inTileset));
            orvo_image::WritePng(picture, tiles);
        }
        // Removed after the edits, so the pictures are the same as in the case before and the
        // missing record is the only difference.
        if (c.withoutRecord)
            fs::remove(art / kWrittenRecord);
        std::vector<SheetImport> report;
        const std::vector<OutputFile> files = SheetBmpFiles(art, &report);
        // This folder holds all the sheet pictures, so each sheet gives a file, unlike a map's
        // folder with tileset pictures alone. Entry 0 of files and of report is PAROLA1.
        ASSERT_EQ(files.size(), 9u);
        const IndexedImage sheet = DecodeSheetFile(files[0].bytes, "PAROLA1").indexed;
        // Two empty optionals compare equal, so an unedited tile of several colours matches with
        // nullopt on both sides.
        EXPECT_EQ(TileColour(sheet, 12), c.want12 ? c.want12 : TileColour(built, 12));
        EXPECT_EQ(TileColour(sheet, 13), c.want13 ? c.want13 : TileColour(built, 13));
        if (c.line.empty())
            EXPECT_TRUE(report[0].lines.empty()) << Joined(report[0].lines);
        else
            EXPECT_TRUE(Contains(report[0].lines, c.line)) << c.line << " in\n" << Joined(report[0].lines);
        // Checks both directions: the line about a tile edited twice must appear in the case that
        // expects it and be absent from the others.
        EXPECT_EQ(Contains(report[0].lines, both), c.line == both) << Joined(report[0].lines);
        // With nothing edited, the export followed by the import must give back the built bitmap
        // byte for byte.
        if (c.sheetTile < 0 && c.tilesetTile < 0) {
            EXPECT_EQ(files[0].bytes, orvo_image::ReadFile(fs::path(ORVO_ASSET_DIR) / "PAROLA1.BMP"));
        }
        fs::remove_all(art);
    }
}

// Takes each command through the same steps: write, write again over its own output, refuse after
// an edit, and replace with --force. The refusal must leave the edit untouched, and the forced run
// must bring back the bytes of the first.
TEST_F(EditsBothWays, NoCommandReplacesAnEditedFileWithoutForce)
{
    const fs::path art = folder_ / "art", data = folder_ / "data", town = folder_ / "town", chars = folder_ / "chars";
    const std::vector<std::string> sheetsExport{"sheets", "export", art.string()};
    const std::vector<std::string> mapExport{"map", "export", Built("Parola.HMp"), (town / "town.tmx").string()};
    const std::vector<std::string> archiveExport{"archive", "export", Built("Byul.Dat"), chars.string()};
    struct Case {
        const char* what;
        // Left empty for exports, which read only what was built.
        std::vector<std::string> before; // the command that makes its input
        std::vector<std::string> words;
        // Has to be a file that words writes; it is read back right after the first run.
        fs::path edited;
    };
    const Case cases[] = {
        {"sheets export, a sheet", {}, sheetsExport, art / "PAROLA1.png"},
        {"sheets export, a tileset picture", {}, sheetsExport, art / (GroundTiles().File + ".png")},
        {"sheets import", sheetsExport, {"sheets", "import", art.string(), data.string()}, data / "PAROLA3.BMP"},
        {"map export, the map", {}, mapExport, town / "town.tmx"},
        {"map export, a tileset picture", {}, mapExport, town / (GroundTiles().File + ".png")},
        {"map import",
         mapExport,
         {"map", "import", (town / "town.tmx").string(), (data / "Parola.HMp").string()},
         data / "Parola.HMp"},
        {"archive export", {}, archiveExport, chars / "entry001.png"},
        {"archive import",
         archiveExport,
         {"archive", "import", chars.string(), (data / "Byul.Dat").string()},
         data / "Byul.Dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.before.empty())
            RunTool(c.before);
        RunTool(c.words);
        const std::vector<std::uint8_t> written = orvo_image::ReadFile(c.edited);
        // Its own file, untouched since, it writes again without a word.
        RunTool(c.words);
        EXPECT_EQ(orvo_image::ReadFile(c.edited), written);
        std::vector<std::uint8_t> edit = written;
        // One byte more is enough, as the contents then differ from what the command wrote.
        edit.push_back(0x2A);
        orvo_image::WriteFileAtomically(c.edited, edit);
        // Caught by hand and not with EXPECT_THROW, because the count matters: of all the files
        // the command would write, only the edited one is held back. Any other exception leaves
        // the test and fails it.
        try {
            RunTool(c.words);
            ADD_FAILURE() << "replaced without --force";
        } catch (const FilesKept& kept) {
            EXPECT_EQ(kept.Count, 1u);
        }
        EXPECT_EQ(orvo_image::ReadFile(c.edited), edit);
        std::vector<std::string> forced = c.words;
        forced.push_back("--force");
        RunTool(forced);
        EXPECT_EQ(orvo_image::ReadFile(c.edited), written);
        // Clears all four folders whichever the case used; remove_all takes a missing one without
        // error. Files left over would count as edited or already written in the next case.
        for (const fs::path& folder : {art, data, town, chars})
            fs::remove_all(folder);
    }

    // A file orvotool never wrote is the maker's too, in whatever letter case it is saved.
    fs::create_directories(data);
    orvo_image::WriteFileAtomically(data / "parola.hmp", {1, 2, 3});
    RunTool(mapExport);
    // The command asks for Parola.HMp while the folder has parola.hmp, so the refusal shows that
    // the existing file is found without regard to letter case.
    EXPECT_THROW(RunTool({"map", "import", (town / "town.tmx").string(), (data / "Parola.HMp").string()}), FilesKept);
    EXPECT_EQ(orvo_image::ReadFile(data / "parola.hmp"), (std::vector<std::uint8_t>{1, 2, 3}));
    RunTool({"map", "import", (town / "town.tmx").string(), (data / "Parola.HMp").string(), "--force"});
    // The forced import goes into the spelling already there. Its bytes equal the built map, so
    // the way out to a .tmx and back loses nothing.
    EXPECT_EQ(orvo_image::ReadFile(data / "parola.hmp"), orvo_image::ReadFile(Built("Parola.HMp")));
    EXPECT_FALSE(fs::exists(data / "Parola.HMp")) << "a second spelling of the map beside the first";
}

// A sheet as a lossy save and a soft brush leave it: opaque grey, a transparent square with a
// two-pixel ring of near-black around it, a near-black block away from the key, and a row of
// half-transparent pixels.
RgbaImage Spoilt(bool ring, bool half)
{
    RgbaImage picture(SheetWidth(), SheetHeight(), {200, 200, 200, 255});
    // The outer square runs from 98 to 141, 44 pixels a side, and the transparent one from 100 to
    // 139, 40 a side. Without the ring, the border gets the background's grey.
    for (int y = 98; y < 142; ++y)
        for (int x = 98; x < 142; ++x) {
            const bool inside = x >= 100 && x < 140 && y >= 100 && y < 140;
            picture.At(x, y) = inside ? Rgba{0, 0, 0, 0} : ring ? Rgba{3, 1, 4, 255} : Rgba{200, 200, 200, 255};
        }
    // These 9 pixels are there in every variant. They do not touch the transparent square, so a
    // warning about near-black around the key must not count them.
    for (int y = 300; y < 303; ++y)
        for (int x = 400; x < 403; ++x)
            picture.At(x, y) = {5, 5, 5, 255};
    // The rows give different counts, 7 pixels at alpha 200 and 5 at alpha 60, so a report that
    // swapped the two would be noticed.
    if (half) {
        for (int x = 0; x < 7; ++x)
            picture.At(x, 10) = {90, 90, 90, 200};
        for (int x = 0; x < 5; ++x)
            picture.At(x, 20) = {90, 90, 90, 60};
    }
    return picture;
}

TEST_F(EditsBothWays, PicturesAnEditorSpoiltAreNamedInWarnings)
{
    // 1936 - 1600 = 336 pixels, the area of the ring Spoilt draws; both places have to change
    // together.
    constexpr int kRing = 44 * 44 - 40 * 40;
    struct Case {
        const char* what;
        bool ring, half;
        int keyDistance;
        std::vector<std::string> lines; // a part of each line PAROLA4's import gives
        int ringIndex;                  // -1: any visible entry
    };
    // With a key distance of 0 the warning counts just the 336 ring pixels. With 24, the block at
    // {5, 5, 5} is close enough to black as well, so 336 + 9 = 345 pixels become the key.
    const Case cases[] = {
        {"nothing wrong", false, false, 0, {}, -1},
        {"near-black around the key",
         true,
         false,
         0,
         {"PAROLA4.png: " + std::to_string(kRing) + " near-black pixels around the colour key stay visible"},
         -1},
        {"the same taken as the key",
         true,
         false,
         24,
         {"PAROLA4.png: " + std::to_string(kRing + 9) + " pixels within 24 of black taken as the colour key"},
         0},
        {"half-transparent pixels",
         false,
         true,
         0,
         {"PAROLA4.png: 7 half-transparent pixels made opaque and 5 made transparent"},
         -1},
    };
    // One export serves all the cases, as each overwrites PAROLA4.png and SheetBmpFiles hands its
    // results back in memory.
    const fs::path art = folder_ / "art";
    RunTool({"sheets", "export", art.string()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvo_image::WritePng(art / "PAROLA4.png", Spoilt(c.ring, c.half));
        std::vector<SheetImport> report;
        SheetImportOptions options;
        options.keyDistance = c.keyDistance;
        const std::vector<OutputFile> files = SheetBmpFiles(art, &report, options);
        // Comparing the number of lines catches a warning nobody expected, which looking for parts
        // alone would miss. Entry 3 is PAROLA4.
        EXPECT_EQ(report[3].lines.size(), c.lines.size()) << Joined(report[3].lines);
        for (const std::string& part : c.lines)
            EXPECT_TRUE(Contains(report[3].lines, part)) << part << " in\n" << Joined(report[3].lines);
        // The other sheets are untouched, so a line there would mean a warning was put down to the
        // wrong picture.
        for (std::size_t i = 0; i < report.size(); ++i) {
            if (i != 3) {
                EXPECT_TRUE(report[i].lines.empty()) << Joined(report[i].lines);
            }
        }
        const IndexedImage sheet = DecodeSheetFile(files[3].bytes, "PAROLA4").indexed;
        // Pixel (98, 98) is the outer corner of the ring, or plain grey in the cases without one.
        // It has index 0 only when the ring was taken as the key.
        if (c.ringIndex == 0)
            EXPECT_EQ(sheet.At(98, 98), 0);
        else
            EXPECT_NE(sheet.At(98, 98), 0);
    }

    // The same checks on an edited tileset picture, named by its own file.
    orvo_image::WritePng(art / "PAROLA4.png", Spoilt(false, false));
    const fs::path picture = art / (GroundTiles().File + ".png");
    RgbaImage tiles = orvo_image::ReadPng(picture);
    PaintTile(tiles, Tile(kPainted).PictureX, Tile(kPainted).PictureY, {90, 160, 90, 255});
    // Softened after painting, because PaintTile sets alpha too and would undo it.
    for (int x = 0; x < 3; ++x)
        tiles.At(Tile(kPainted).PictureX + 20 + x, Tile(kPainted).PictureY + 10).a = 200;
    orvo_image::WritePng(picture, tiles);
    std::vector<SheetImport> report;
    SheetBmpFiles(art, &report);
    EXPECT_TRUE(Contains(report[0].lines, GroundTiles().File + ".png: 3 half-transparent pixels made opaque"))
        << Joined(report[0].lines);
}

// Rebuilds an archive in memory from a folder whose one picture is replaced in each case, and
// checks the warnings. A picture with clear edges on a transparent background must give none.
TEST_F(EditsBothWays, ACharacterWithoutTransparencyOrWithSoftEdgesIsNamed)
{
    struct Case {
        const char* what;
        std::function<void(RgbaImage&)> paint;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a transparent background", [](RgbaImage&) {}, {}},
        {"saved without alpha",
         [](RgbaImage& p) {
             for (Rgba& c : p.pixels)
                 c.a = 255;
         },
         {"entry001.png: no transparent pixel, so the whole 4 x 3 rectangle is drawn"}},
        {"soft edges",
         [](RgbaImage& p) {
             p.At(1, 1).a = 200;
             p.At(2, 1).a = 201;
             p.At(3, 2).a = 40;
         },
         {"entry001.png: 2 half-transparent pixels made opaque and 1 made transparent"}},
    };
    // The export of this small archive lays out the folder ArchiveFromFolder reads. Its
    // entry001.png is then overwritten in each case.
    std::vector<std::uint8_t> archive{kArchiveImageMarker, 1, 0, 0, 0, 8, 0, 2, 0, 1, 0, 0, 0xF8, 0xFF, 0xFF};
    const fs::path in = folder_ / "in.Dat", chars = folder_ / "chars";
    orvo_image::WriteFileAtomically(in, archive);
    RunTool({"archive", "export", in.string(), chars.string()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sound picture has 5 opaque pixels, row 1 and (3, 2), and 7 transparent ones. The
        // soft-edges case alters three of the opaque ones: alpha 200 and 201 become opaque, 40
        // becomes transparent, hence 2 and 1.
        RgbaImage picture(4, 3, {0, 0, 0, 0});
        for (int x = 0; x < 4; ++x)
            picture.At(x, 1) = {200, 30, 30, 255};
        picture.At(3, 2) = {200, 30, 30, 255};
        c.paint(picture);
        orvo_image::WritePng(chars / "entry001.png", picture);
        std::vector<std::string> warnings;
        ArchiveFromFolder(chars, &warnings);
        EXPECT_EQ(warnings.size(), c.lines.size()) << Joined(warnings);
        for (const std::string& part : c.lines)
            EXPECT_TRUE(Contains(warnings, part)) << part << " in\n" << Joined(warnings);
    }
}

// Gives the exports a data folder whose sheet 1 has one tile painted, with the files spelt in four
// ways. The painted colour must turn up in the pictures cut with --from and be absent without it.
TEST_F(EditsBothWays, ExportsCutFromADataFoldersSheetsInAnyLetterCase)
{
    const IndexedImage built = BuiltSheet("PAROLA1");
    const int own = TwoOwnColours().first;
    const std::uint32_t painted = built.palette[std::size_t(own)] & 0xFFFFFF;
    // Takes unsigned char because std::tolower is undefined for negative values, which a plain
    // char may have.
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> spelling; // of each sheet's file
    };
    // For PAROLA1 these give PAROLA1.BMP, parola1.bmp, Parola1.Bmp and Parola1.DAT.
    const Case cases[] = {
        {"as the game names them", [](const std::string& n) { return n + ".BMP"; }},
        {"lower case", [&](const std::string& n) { return lower(n) + ".bmp"; }},
        {"mixed case", [&](const std::string& n) { return n.substr(0, 1) + lower(n.substr(1)) + ".Bmp"; }},
        {"the .DAT name", [&](const std::string& n) { return n.substr(0, 1) + lower(n.substr(1)) + ".DAT"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = DataFolder(c.spelling);
        // The maker's sheet 1, with the painted tile in one colour of its table.
        IndexedImage sheet = built;
        const SheetTile tile = Tile(kPainted);
        for (int dy = 0; dy < GroundTiles().TileHeight; ++dy)
            for (int dx = 0; dx < GroundTiles().TileWidth; ++dx)
                sheet.At(tile.X + dx, tile.Y + dy) = std::uint8_t(own);
        // Uses the same spelling as DataFolder, so it replaces the copied sheet 1; another
        // spelling would leave two files for one sheet.
        orvo_image::WriteFileAtomically(data / c.spelling("PAROLA1"), orvo_image::EncodeBmp(sheet));

        const fs::path town = folder_ / "town", art = folder_ / "art";
        RunTool({"map", "export", Built("Parola.HMp"), (town / "town.tmx").string(), "--from", data.string()});
        RunTool({"sheets", "export", art.string(), "--from", data.string()});
        for (const fs::path& picture : {town / (GroundTiles().File + ".png"), art / (GroundTiles().File + ".png")}) {
            SCOPED_TRACE(picture.string());
            const RgbaImage tiles = orvo_image::ReadPng(picture);
            // One pixel is enough, as the whole tile has one colour. That colour was chosen from
            // those the built tile does not show, so a picture cut from the built-in sheet could
            // not pass.
            EXPECT_EQ(Packed(tiles.At(tile.PictureX + 32, tile.PictureY + 14)), painted);
        }
        const RgbaImage exportedSheet = orvo_image::ReadPng(art / "PAROLA1.png");
        EXPECT_EQ(Packed(exportedSheet.At(tile.X + 32, tile.Y + 14)), painted);
        // The tilesets of the built-in sheets are not the maker's.
        RunTool({"map", "export", Built("Parola.HMp"), (folder_ / "plain" / "town.tmx").string()});
        EXPECT_NE(Packed(orvo_image::ReadPng(folder_ / "plain" / (GroundTiles().File + ".png"))
                             .At(tile.PictureX + 32, tile.PictureY + 14)),
                  painted);
        // The next case spells the names differently, so files left here would put two versions of
        // each sheet in one folder.
        for (const fs::path& folder : {data, town, art, folder_ / "plain"})
            fs::remove_all(folder);
    }
}

// Renames every exported picture to lower case with .PNG and imports them over a folder that has
// sheet 1 under another spelling. Nothing was edited, so each bitmap must equal the built one byte
// for byte.
TEST_F(EditsBothWays, SheetsImportTakesThePicturesInAnyLetterCase)
{
    const fs::path art = folder_ / "art", data = folder_ / "data";
    RunTool({"sheets", "export", art.string()});
    for (const SheetSlot& slot : SheetSlots()) {
        std::string lower = slot.name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        fs::rename(art / (slot.name + ".png"), art / (lower + ".PNG"));
    }
    // The data folder has sheet 1 under a spelling of its own: that file is the one replaced.
    fs::create_directories(data);
    orvo_image::WriteFileAtomically(data / "Parola1.bmp", {1, 2, 3});
    // --force is needed because the three bytes in Parola1.bmp were not written by the tool.
    RunTool({"sheets", "import", art.string(), data.string(), "--force"});
    for (const SheetSlot& slot : SheetSlots()) {
        SCOPED_TRACE(slot.name);
        // Sheet 1 goes into the spelling found in the folder; the other sheets have no file there
        // yet and get their usual names.
        const fs::path written = slot.name == "PAROLA1" ? data / "Parola1.bmp" : data / (slot.name + ".BMP");
        EXPECT_EQ(orvo_image::ReadFile(written), orvo_image::ReadFile(fs::path(ORVO_ASSET_DIR) / (slot.name + ".BMP")));
    }
    EXPECT_FALSE(fs::exists(data / "PAROLA1.BMP"));
}

} // namespace
