// libFuzzer target: outside bytes through the Tiled map reader (TMX or JSON) and the import.
// Whatever is accepted must export and import again to the same map file bytes; whatever is
// refused must be refused with a ToolError, never a crash.
#include "commands.h"
#include "map_data.h"
#include "require.h"
#include "tiled_map.h"
#include "tiled_tilesets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Our tilesets by file name, as map export writes them beside a map.
std::string Tileset(const std::string& source)
{
    for (const orvotool::TiledTileset& set : orvotool::TiledTilesets())
        if (set.File + ".tsx" == source)
            return orvotool::TilesetXml(set);
    throw orvotool::ToolError(source + ": cannot be opened");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    orvotool::MapData map;
    try {
        std::vector<std::string> warnings;
        const orvotool::TiledDocument doc =
            orvotool::ParseTiledMap(text, "fuzz.tmx", Tileset, orvotool::MapLayerNames(), warnings);
        map = orvotool::ImportTiled(doc, "fuzz.tmx", warnings);
    } catch (const orvotool::ToolError&) {
        return 0;
    }
    Require(map.Cells.size() == std::size_t(map.Width) * std::size_t(map.Height));
    const std::vector<std::uint8_t> bytes = orvotool::EncodeMapFile(map);
    std::vector<std::string> warnings;
    const orvotool::TiledDocument again =
        orvotool::ParseTiledMap(orvotool::ExportTmx(map, orvotool::LayerFormat(size % 5)), "again.tmx", Tileset,
                                orvotool::MapLayerNames(), warnings);
    Require(orvotool::EncodeMapFile(orvotool::ImportTiled(again, "again.tmx", warnings)) == bytes);
    return 0;
}
