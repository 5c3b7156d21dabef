// Benchmarks of loading the game's eight tile sheets from the program's resources, as the
// display does when it starts, beside SDL's own BMP reader on the same pictures.
#include "platform/gdi/gdi.h"
#include "platform/win/resources.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string SheetName(int i)
{
    return "PAROLA" + std::to_string(i);
}

// The sheets through LoadImageA: the BMP reader, then the copy into a DIB section.
void BM_LoadImage_EightSheets(benchmark::State& state)
{
    HMODULE module = GetModuleHandleA(nullptr);
    for (auto _ : state)
        for (int i = 1; i <= 8; ++i) {
            auto* bitmap =
                static_cast<HBITMAP>(LoadImageA(module, SheetName(i).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            if (!bitmap) {
                state.SkipWithError("a sheet is not built into the program");
                return;
            }
            benchmark::DoNotOptimize(bitmap);
            DeleteObject(bitmap);
        }
}
BENCHMARK(BM_LoadImage_EightSheets)->Unit(benchmark::kMicrosecond);

// SDL_LoadBMP_RW on the same pictures, each given back its file header.
void BM_SdlLoadBmp_EightSheets(benchmark::State& state)
{
    HMODULE module = GetModuleHandleA(nullptr);
    std::vector<std::vector<std::uint8_t>> files;
    for (int i = 1; i <= 8; ++i) {
        HRSRC resource = FindResourceA(module, SheetName(i).c_str(), RT_BITMAP);
        const auto* data =
            resource ? static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource))) : nullptr;
        if (!data) {
            state.SkipWithError("a sheet is not built into the program");
            return;
        }
        const DWORD size = SizeofResource(module, resource);
        std::uint32_t header = 0, colours = 0;
        std::memcpy(&header, data, 4);
        std::memcpy(&colours, data + 32, 4);
        const std::uint32_t offset = 14 + header + 4 * (colours ? colours : 256);
        std::vector<std::uint8_t> file(14 + size, 0);
        file[0] = 'B';
        file[1] = 'M';
        std::memcpy(file.data() + 10, &offset, 4);
        std::memcpy(file.data() + 14, data, size);
        files.push_back(std::move(file));
    }
    for (auto _ : state)
        for (const std::vector<std::uint8_t>& file : files) {
            SDL_Surface* surface = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
}
BENCHMARK(BM_SdlLoadBmp_EightSheets)->Unit(benchmark::kMicrosecond);

} // namespace
