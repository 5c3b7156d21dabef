// libFuzzer target: outside bytes through the map reader, then every cell query over the map
// and past its edges, then frames of the map drawn with its doors open.
#include "map/OvMap.h"
#include "platform/rtl/binary_file.h"
#include "platform/win/sysutils.h"
#include "require.h"
#include "world/OvMain.h"

#include "world_rig.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

void Probe(TMap& map, std::int32_t column, std::int32_t row)
{
    const bool inside = map.FindCell(column, row) != nullptr;
    for (int layer = 0; layer <= 8; ++layer) {
        const std::int16_t value = map.GetCell(std::uint8_t(layer), column, row);
        if (!inside)
            Require(value == 0);
    }
    for (int kind = 0; kind <= 8; ++kind)
        Require(inside || !map.HasFlag(std::uint8_t(kind), column, row));
    (void)map.CellHeight(column, row);
    const std::int32_t offsets[] = {-1, 0, 1};
    for (std::int32_t dr : offsets) {
        for (std::int32_t dc : offsets) {
            // Neighbours in 64 bits, pinned to the int32 range, so the probe itself cannot overflow.
            const auto clamp = [](std::int64_t v) {
                return std::int32_t(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
            };
            const std::int32_t toColumn = clamp(std::int64_t(column) + dc);
            const std::int32_t toRow = clamp(std::int64_t(row) + dr);
            const bool step = map.CanStep(column, row, toColumn, toRow);
            Require(!step || map.FindCell(toColumn, toRow) != nullptr);
        }
    }
}

// The map in the world, every door near the start of the map open, and one frame drawn from a
// view the input picks (a corner, the middle, or far off), in one of the two displays.
void DrawFrame(std::unique_ptr<TMap> map, std::size_t size)
{
    static TWorldRig rig(true);
    TMainSystem& world = rig.World();
    const std::int32_t width = map->Width(), height = map->Height();
    for (std::int32_t row = 0; row < std::min(height, 48); ++row)
        for (std::int32_t column = 0; column < std::min(width, 48); ++column)
            map->SetCell(LayerDoorState, column, row, 1);
    world.Map = std::move(map);
    const std::int32_t lastColumn = std::max(width - 1, 0), lastRow = std::max(height - 1, 0);
    const std::pair<std::int32_t, std::int32_t> cells[] = {
        {0, 0}, {lastColumn, 0}, {0, lastRow}, {lastColumn, lastRow}, {lastColumn / 2, lastRow / 2}};
    rig.Use(int(size / 7 % 2));
    FrameCount = std::int32_t(size % 4);
    if (size % 6 == 5) {
        world.DrawMap(size % 12 == 5 ? INT_MIN : INT_MAX, size % 12 == 5 ? INT_MAX : INT_MIN);
    } else {
        const auto& [column, row] = cells[size % 6];
        world.DrawMap(world.CellX(column, row), world.CellY(column, row));
    }
    world.Map.reset();
    FrameCount = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto owned = std::make_unique<TMap>();
    TMap& map = *owned;
    TBinaryFile file;
    file.OpenMemory(data, size);
    try {
        map.LoadFromFile(file, "fuzz.HMp");
    } catch (const EInOutError&) {
        Require(map.Width() == 0 && map.Height() == 0 && map.FindCell(0, 0) == nullptr);
        return 0;
    }
    const std::int32_t width = map.Width();
    const std::int32_t height = map.Height();
    Require(width >= 0 && height >= 0);
    // A loaded map starts with every door closed and every mark 1.
    if (std::int64_t(width) * height > 0) {
        for (std::int32_t row = 0; row < height; ++row) {
            for (std::int32_t column = 0; column < width; ++column)
                Require(map.GetCell(LayerDoorState, column, row) == 0 && map.GetCell(LayerMarks, column, row) == 1);
        }
    }
    // Both fire phases.
    for (std::int32_t frame : {0, 2}) {
        FrameCount = frame;
        // One side may be huge when the other is 0, so a full walk only over real cells.
        if (std::int64_t(width) * height > 0) {
            for (std::int32_t row = -1; row <= height; ++row) {
                for (std::int32_t column = -1; column <= width; ++column)
                    Probe(map, column, row);
            }
        }
        const std::int32_t edges[] = {INT_MIN, -1, 0, 1, width - 1, width, height - 1, height, INT_MAX};
        for (std::int32_t row : edges) {
            for (std::int32_t column : edges)
                Probe(map, column, row);
        }
    }
    // Writes anywhere stay inside the block, and the level stays 0..10.
    const std::int32_t targets[] = {INT_MIN, -1, 0, width - 1, width, INT_MAX};
    for (std::int32_t row : targets) {
        for (std::int32_t column : targets) {
            for (int layer = 0; layer <= 8; ++layer) {
                const auto value = std::int16_t(size * 2654435761u);
                map.SetCell(std::uint8_t(layer), column, row, value);
                if (layer == LayerLevel)
                    Require(map.GetCell(LayerLevel, column, row) <= 10);
                Probe(map, column, row);
            }
        }
    }
    FrameCount = 0;
    DrawFrame(std::move(owned), size);
    return 0;
}
