// Benchmark of one look of the data watch (--watch) between two frames: the twelve data
// files found as the game finds them and stamped, in a data folder holding half of them.
#include "platform/rtl/data_folder.h"
#include "platform/rtl/file_watch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kDataFiles[] = {"Parola.HMp",  "Byul.Dat",    "ice_ball.bmp", "Parola1.BMP",
                                  "Parola2.BMP", "Parola3.BMP", "Parola4.BMP",  "Parola5.BMP",
                                  "Parola6.BMP", "Parola7.BMP", "Parola8.BMP",  "Aux1.BMP"};

void BM_DataWatchLook(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "orvo_watch_bench_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // Every other file in the data folder, in upper case: the rest are looked for in it by
    // every spelling and then beside the program, the slowest way a file is found.
    for (std::size_t i = 0; i < std::size(kDataFiles); i += 2) {
        std::string upper = kDataFiles[i];
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        std::ofstream(folder + "/" + upper) << "x";
    }
    platform::SetDataFolder(folder);
    std::vector<platform::TFileWatch::TLocate> files;
    for (const char* name : kDataFiles)
        files.push_back([name] { return platform::FindDataFile(name); });
    platform::TFileWatch watch(std::move(files));
    for (auto _ : state)
        benchmark::DoNotOptimize(watch.Poll());
    platform::SetDataFolder("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DataWatchLook)->Unit(benchmark::kMicrosecond);

} // namespace
