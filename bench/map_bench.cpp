// Benchmarks of the map: one GetCell and one CanStep call, and loading maps of two sizes.
#include "map/OvMap.h"
#include "platform/rtl/binary_file.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// A town-like mix: mostly plain ground with some water, walls, doors, trees and levels.
std::vector<std::uint8_t> RandomMapBytes(std::int32_t width, std::int32_t height)
{
    // A fixed seed makes the map the same on each run, so timings can be compared.
    std::mt19937 random(7);
    const std::int16_t grounds[] = {0, 1, 24, 30, 5, 100, 104, 197, 247, 270, 307, 316};
    // Entries are picked with equal chance, so repeating a value gives it weight: four of the
    // seven overlays are 0.
    const std::int16_t overlays[] = {0, 0, 0, 0, 150, 156, 260};
    std::vector<TMapCell> cells(std::size_t(width) * std::size_t(height));
    for (TMapCell& cell : cells) {
        cell.Ground = grounds[random() % std::size(grounds)];
        cell.Overlay = overlays[random() % std::size(overlays)];
        cell.Level = std::uint8_t(random() % 11);
        // About one cell in sixteen gets a flag, either 8 << 0 = 8 or 8 << 1 = 16. The second draw
        // happens just for those cells.
        cell.Flags = random() % 16 == 0 ? std::uint8_t(8 << (random() % 2)) : 0;
    }
    // The header comes first, zero apart from the two sizes written below, and the cells follow as
    // raw TMapCell memory. A change to that struct's layout therefore changes these bytes too.
    std::vector<std::uint8_t> bytes(kMapHeaderSize + cells.size() * sizeof(TMapCell));
    std::memcpy(bytes.data() + kMapWidthOffset, &width, 4);
    std::memcpy(bytes.data() + kMapHeightOffset, &height, 4);
    std::memcpy(bytes.data() + kMapHeaderSize, cells.data(), cells.size() * sizeof(TMapCell));
    return bytes;
}

// A place may lie outside the map, so its numbers can be negative or beyond the last cell.
struct TPlace {
    std::int32_t Column;
    std::int32_t Row;
};

// Places a little beyond every edge too, as the scene drawing asks for them.
std::vector<TPlace> RandomPlaces(std::int32_t width, std::int32_t height)
{
    std::mt19937 random(11);
    // The count must stay a power of two, since the benchmarks wrap their index with size() - 1 as
    // a mask.
    std::vector<TPlace> places(4096);
    // For a width of 100 the draw is 0 to 103 and the column -2 to 101. The cast to a signed type
    // comes before the subtraction, so small draws turn negative instead of wrapping round.
    for (TPlace& p : places)
        p = {std::int32_t(random() % (width + 4)) - 2, std::int32_t(random() % (height + 4)) - 2};
    return places;
}

// Loads a square map from memory, without touching the disk. Both members exist before the
// constructor's body runs, and bytes_ stays with the object, so the buffer given to OpenMemory is
// not freed while the file reads it.
class LoadedMap {
  public:
    explicit LoadedMap(std::int32_t side) : bytes_(RandomMapBytes(side, side))
    {
        TBinaryFile file;
        file.OpenMemory(bytes_.data(), bytes_.size());
        map.LoadFromFile(file, "bench.HMp");
    }
    TMap map;

  private:
    std::vector<std::uint8_t> bytes_;
};

void BM_MapGetCell(benchmark::State& state)
{
    LoadedMap loaded(100);
    const std::vector<TPlace> places = RandomPlaces(100, 100);
    std::size_t i = 0;
    for (auto _ : state) {
        const TPlace& p = places[i++ & (places.size() - 1)];
        // The index has already moved on, so place 0 is asked for with layer 1, place 1 with layer
        // 2. As 4096 is a multiple of four, a place meets the same layer on each round.
        benchmark::DoNotOptimize(loaded.map.GetCell(std::uint8_t(i & 3), p.Column, p.Row));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapGetCell);

void BM_MapCanStep(benchmark::State& state)
{
    LoadedMap loaded(100);
    const std::vector<TPlace> places = RandomPlaces(100, 100);
    std::size_t i = 0;
    for (auto _ : state) {
        const TPlace& p = places[i++ & (places.size() - 1)];
        // The step goes one column on in the same row, so with columns from -2 to 101 some steps
        // cross the map's edge or lie wholly outside it.
        benchmark::DoNotOptimize(loaded.map.CanStep(p.Column, p.Row, p.Column + 1, p.Row));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapCanStep);

// From a file on disk, opened and read as Load does it.
void BM_MapLoad(benchmark::State& state)
{
    const auto side = std::int32_t(state.range(0));
    const std::vector<std::uint8_t> bytes = RandomMapBytes(side, side);
    // The process id keeps two runs at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("map-bench-" + std::to_string(getpid()) + ".HMp");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loop opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (auto _ : state) {
        // A new map each pass means its construction and destruction are timed along with the
        // load.
        TMap map;
        TBinaryFile file;
        if (!file.Open(path.string())) {
            state.SkipWithError("cannot open the map file");
            // Leaving by break rather than return still reaches the removal of the temporary file.
            break;
        }
        map.LoadFromFile(file, "bench.HMp");
        benchmark::DoNotOptimize(map.GetCell(LayerGround, side - 1, side - 1));
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
    // N is the number of cells, not the side: 100 gives 10,000 and 2000 gives 4,000,000. That is
    // what lets the linear fit describe the cost per cell.
    state.SetComplexityN(std::int64_t(side) * side);
}
BENCHMARK(BM_MapLoad)->Arg(100)->Arg(500)->Arg(2000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace
