// Benchmarks of the scene drawing: one DrawMap frame over a small and a large map, which
// should cost the same (only the cells on the screen are visited).
#include "app/MainUnit.h"
#include "platform/rtl/binary_file.h"
#include "platform/win/forms.h"
#include "world/OvMain.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Town-like ground: plain pieces, walls, doors, high ground, trees, objects and levels.
std::vector<std::uint8_t> TownMapBytes(std::int32_t width, std::int32_t height)
{
    std::mt19937 random(5);
    const std::int16_t grounds[] = {1, 1, 1, 24, 30, 65, 100, 104, 157, 197, 307, 351};
    const std::int16_t overlays[] = {0, 0, 0, 0, 0, 150, 153, 260};
    std::vector<TMapCell> cells(std::size_t(width) * std::size_t(height));
    for (TMapCell& cell : cells) {
        cell.Ground = grounds[random() % std::size(grounds)];
        cell.Overlay = overlays[random() % std::size(overlays)];
        cell.Level = std::uint8_t(random() % 4);
        cell.DoorState = std::uint8_t(random() % 2);
    }
    std::vector<std::uint8_t> bytes(kMapHeaderSize + cells.size() * sizeof(TMapCell));
    std::memcpy(bytes.data() + kMapWidthOffset, &width, 4);
    std::memcpy(bytes.data() + kMapHeightOffset, &height, 4);
    std::memcpy(bytes.data() + kMapHeaderSize, cells.data(), cells.size() * sizeof(TMapCell));
    return bytes;
}

// A full-screen 16-bit display with the game's sheets, and a world over a square map.
class SceneBench {
  public:
    explicit SceneBench(std::int32_t size)
    {
        form_ = std::make_unique<TForm>();
        Display = std::make_unique<TGxDirectDraw>(form_->Handle(), false);
        Ready = Display->Setup(DefaultDisplaySettings());
        world_ = std::make_unique<TMainSystem>();
        const std::vector<std::uint8_t> bytes = TownMapBytes(size, size);
        TBinaryFile file;
        file.OpenMemory(bytes.data(), bytes.size());
        world_->Map = std::make_unique<TMap>();
        world_->Map->LoadFromFile(file, "bench.HMp");
        CentreX = world_->CellX(size / 2, size / 2);
        CentreY = world_->CellY(size / 2, size / 2);
    }
    ~SceneBench()
    {
        world_.reset();
        if (Display)
            Display->ReleaseSurfaces();
        Display.reset();
    }
    TMainSystem& World() { return *world_; }

    bool Ready = false;
    std::int32_t CentreX = 0;
    std::int32_t CentreY = 0;

  private:
    std::unique_ptr<TForm> form_;
    std::unique_ptr<TMainSystem> world_;
};

void BM_DrawMap(benchmark::State& state)
{
    SceneBench bench(std::int32_t(state.range(0)));
    if (!bench.Ready) {
        state.SkipWithError("the display could not be set up");
        return;
    }
    for (auto _ : state)
        bench.World().DrawMap(bench.CentreX, bench.CentreY);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawMap)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
