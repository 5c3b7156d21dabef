// Benchmark of the archive load the world makes at start: 181 character-sized images.
#include "platform/rtl/binary_file.h"
#include "world/TileData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times ReadArchiveEntries on a synthetic archive. TBenchArchive builds the bytes in memory and
// writes them out before the timed loop starts; BM_ArchiveLoad then opens and reads that file
// afresh in each iteration. Two registrations run the same load with keepAsStored off and on, so
// the gap between them is the cost of that choice.
constexpr std::uint16_t kWidth = 40;
constexpr std::uint16_t kHeight = 64;

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t w)
{
    out.push_back(std::uint8_t(w));
    out.push_back(std::uint8_t(w >> 8));
}

// An archive of kImageSlotCount well-formed 40 x 64 entries with random pixels, a quarter of
// them transparent, in a temporary file that is removed with the object.
class TBenchArchive {
  public:
    TBenchArchive()
        : path_(std::filesystem::temp_directory_path() / ("orvo_archive_bench_" + std::to_string(getpid()) + ".Dat"))
    {
        std::mt19937 random(7);
        std::vector<std::uint8_t> bytes;
        for (int entry = 0; entry < kImageSlotCount; ++entry) {
            bytes.push_back(kArchiveImageMarker);
            PutWord(bytes, kWidth - 1);
            PutWord(bytes, kHeight - 1);
            // Bytes that follow this word: two size words (4) and 40 x 64 two-byte pixels (5120),
            // 5124 in all. The sum has to fit 16 bits, which limits how far kWidth and kHeight can
            // grow.
            PutWord(bytes, std::uint16_t(4 + 2 * kWidth * kHeight));
            PutWord(bytes, kWidth);
            PutWord(bytes, kHeight);
            for (int p = 0; p < kWidth * kHeight; ++p)
                PutWord(bytes, random() % 4 == 0 ? kArchiveTransparent : std::uint16_t(random()));
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a load opens it.
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        size_ = bytes.size();
    }
    ~TBenchArchive() { std::filesystem::remove(path_); }
    TBenchArchive(const TBenchArchive&) = delete;
    TBenchArchive& operator=(const TBenchArchive&) = delete;

    std::string Path() const { return path_.string(); }
    std::size_t Size() const { return size_; }

  private:
    std::filesystem::path path_;
    std::size_t size_ = 0;
};

void BM_ArchiveLoad(benchmark::State& state, bool keepAsStored)
{
    TBenchArchive archive;
    for (auto _ : state) {
        // Declared inside the loop so that each pass fills empty slots; destroying them is timed
        // too.
        TImageSlots slots;
        TBinaryFile file;
        if (!file.Open(archive.Path())) {
            state.SkipWithError("cannot open the archive");
            return;
        }
        ReadArchiveEntries(file, 1, 0, kImageSlotCount, keepAsStored, slots);
        benchmark::DoNotOptimize(slots[kImageSlotCount - 1]->Pixels().data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(archive.Size()));
}
BENCHMARK_CAPTURE(BM_ArchiveLoad, 181x40x64_Converted, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ArchiveLoad, 181x40x64_KeptAsStored, true)->Unit(benchmark::kMicrosecond);

} // namespace
