// The town in Tiled looks as in the game: single cells, taken from the town's river, bridge,
// houses, trees, roofs and furniture, drawn by the game's DrawMap and by Tiled's own renderer
// (tmxrasterizer) from an exported map, land at the same places up to one shift common to all.
#include "tools/orvotool/map_test_support.h"
#include "world/scene_fixture.h"

#include "files/image.h"
#include "map/TileClasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using namespace orvotool;

struct Probe {
    std::string Name;
    std::int32_t Column, Row;
    std::int16_t Ground, Overlay;
    std::uint32_t Colour;
    int Tile() const { return Overlay > 0 ? Overlay : Ground; }
};

// The first cell of the town that `wanted` picks whose tile no earlier probe has, placed at
// (column, row) of the test map.
Probe FromTown(const MapData& town, std::vector<Probe>& probes, const std::string& name, std::int32_t column,
               std::int32_t row, std::uint32_t colour, const std::function<bool(const TMapCell&)>& wanted, bool overlay)
{
    for (const TMapCell& cell : town.Cells) {
        if (!wanted(cell))
            continue;
        const Probe probe{
            name,  column, row, std::int16_t(overlay ? 0 : cell.Ground), std::int16_t(overlay ? cell.Overlay : 0),
            colour};
        if (std::none_of(probes.begin(), probes.end(), [&](const Probe& p) { return p.Tile() == probe.Tile(); }))
            return probe;
    }
    ADD_FAILURE() << "the town has no " << name;
    return {name, column, row, 1, 0, colour};
}

int SheetOf(int tile)
{
    return tile >= 0 && tile < kTileCount ? TileCatalogue[std::size_t(tile)].Sheet : 0;
}
bool IsWallSheet(int sheet)
{
    return sheet == 2 || sheet == 4 || sheet == 6 || sheet == 8;
}

RECT BoxInPicture(const orvo_image::RgbaImage& picture, std::uint32_t rgb)
{
    RECT box{0, 0, 0, 0};
    bool found = false;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const orvo_image::Rgba p = picture.At(x, y);
            if (p.a != 255 || (std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b) != rgb)
                continue;
            box = found ? RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)}
                        : RECT{x, y, x + 1, y + 1};
            found = true;
        }
    return box;
}

class MapPlacementTest : public scene::SceneTest {
  protected:
    static constexpr std::int32_t kSize = 24;

    void SetUp() override
    {
        SceneTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("orvo-map-placement-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir_);
        SceneTest::TearDown();
    }

    // Where the game draws the probe's tile, alone on the map, in world pixels.
    RECT GameBox(const Probe& probe)
    {
        ClearPictures();
        PaintTile(probe.Tile(), probe.Colour);
        UseMap(kSize, kSize);
        world->Map->SetCell(LayerGround, probe.Column, probe.Row, probe.Ground);
        world->Map->SetCell(LayerOverlay, probe.Column, probe.Row, probe.Overlay);
        // The cell's anchor in the middle of the screen, low enough for a tree to fit above.
        const std::int32_t vx = world->CellX(probe.Column, probe.Row) - 32 - 400 + kViewAnchorX;
        const std::int32_t vy = world->CellY(probe.Column, probe.Row) - 24 - 450 + kViewAnchorY;
        world->DrawMap(vx, vy);
        const RECT screen = BoxOnScreen(probe.Colour);
        const LONG ox = vx - kViewAnchorX, oy = vy - kViewAnchorY;
        return {screen.left + ox, screen.top + oy, screen.right + ox, screen.bottom + oy};
    }

    // Tiled's picture of all probes on one map, each tile in its probe's colour.
    orvo_image::RgbaImage TiledPicture(const std::vector<Probe>& probes)
    {
        std::array<orvo_image::RgbaImage, 8> sheets;
        for (auto& sheet : sheets)
            sheet = orvo_image::RgbaImage(kSheetWidth, kSheetHeight, {0, 0, 0, 255});
        MapData map = maptest::EmptyMap(kSize, kSize);
        for (const Probe& probe : probes) {
            const TTileEntry& entry = TileCatalogue[std::size_t(probe.Tile())];
            const orvo_image::Rgba colour{std::uint8_t(probe.Colour >> 16), std::uint8_t(probe.Colour >> 8),
                                          std::uint8_t(probe.Colour), 255};
            for (LONG y = entry.Source.top; y < entry.Source.bottom; ++y)
                for (LONG x = entry.Source.left; x < entry.Source.right; ++x)
                    sheets[std::size_t(entry.Sheet - 1)].At(int(x), int(y)) = colour;
            map.At(probe.Column, probe.Row).Ground = probe.Ground;
            map.At(probe.Column, probe.Row).Overlay = probe.Overlay;
        }
        WriteTiledTilesets(dir_, sheets);
        const std::string tmx = ExportTmx(map);
        orvo_image::WriteFileAtomically(dir_ / "probe.tmx", std::vector<std::uint8_t>(tmx.begin(), tmx.end()));
        const std::string command = "QT_QPA_PLATFORM=offscreen tmxrasterizer '" + (dir_ / "probe.tmx").string() +
                                    "' '" + (dir_ / "probe.png").string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << "tmxrasterizer (Debian's tiled, scripts/install-deps.sh) did not render the map";
        if (status != 0)
            return {};
        return orvo_image::ReadPng(dir_ / "probe.png");
    }

    std::filesystem::path dir_;
};

TEST_F(MapPlacementTest, TownFeaturesLandWhereTheGameDrawsThem)
{
    const MapData town = ParseMapFile(orvo_image::ReadFile("Parola.HMp"), "Parola.HMp");
    using namespace scene;
    // Two rows across the map, far enough apart that no tile covers another in Tiled's
    // picture, with distinct tiles: a mirror or a turn would move some against the others.
    std::vector<Probe> probes;
    const auto add = [&](const std::string& name, std::int32_t column, std::int32_t row, std::uint32_t colour,
                         const std::function<bool(const TMapCell&)>& wanted, bool overlay) {
        probes.push_back(FromTown(town, probes, name, column, row, colour, wanted, overlay));
    };
    add(
        "tree", 3, 3, kRed, [](const TMapCell& c) { return SheetOf(c.Overlay) == 3 && c.Overlay <= 152; }, true);
    add(
        "bridge", 7, 7, kGreen, [](const TMapCell& c) { return (c.Flags & kFlagCrossing) != 0; }, false);
    add(
        "roof", 11, 11, kYellow, [](const TMapCell& c) { return c.Overlay > 0 && IsWallSheet(SheetOf(c.Overlay)); },
        true);
    add(
        "standing object", 15, 15, kCyan, [](const TMapCell& c) { return c.Overlay >= 153 && c.Overlay <= 156; }, true);
    add(
        "furniture", 19, 19, kMagenta,
        [](const TMapCell& c) { return SheetOf(c.Overlay) == 5 || SheetOf(c.Overlay) == 7; }, true);
    add(
        "river", 0, 17, 0xFFFFFF, [](const TMapCell& c) { return map_tiles::IsBlockingGround(c.Ground); }, false);
    add(
        "house wall", 6, 23, 0x0000FF, [](const TMapCell& c) { return IsWallSheet(SheetOf(c.Ground)); }, false);

    const orvo_image::RgbaImage picture = TiledPicture(probes);
    ASSERT_GT(picture.width, 0);
    bool first = true;
    LONG shiftX = 0, shiftY = 0;
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.Name + " at column " + std::to_string(probe.Column) + ", row " + std::to_string(probe.Row) +
                     ", tile " + std::to_string(probe.Tile()));
        const RECT game = GameBox(probe);
        const RECT tiled = BoxInPicture(picture, probe.Colour);
        ASSERT_GT(game.right - game.left, 0) << "the game drew nothing";
        ASSERT_GT(tiled.right - tiled.left, 0) << "Tiled drew nothing";
        EXPECT_EQ(tiled.right - tiled.left, game.right - game.left);
        EXPECT_EQ(tiled.bottom - tiled.top, game.bottom - game.top);
        if (first) {
            shiftX = tiled.left - game.left;
            shiftY = tiled.top - game.top;
            first = false;
        }
        EXPECT_EQ(tiled.left - game.left, shiftX);
        EXPECT_EQ(tiled.top - game.top, shiftY);
    }
}

} // namespace
