// Benchmarks of the GDI layer's load-time copy and per-frame text, beside SDL doing the same.
#include "platform/gdi/canvas.h"
#include "platform/gdi/font_library.h"
#include "platform/gdi/gdi_internal.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using platform::PixelLayout;
using platform::PixelView;

// Owns a pixel buffer together with the view that describes it. The view holds a raw pointer into
// memory, so the object has to outlive any DC made from it, and a copied Pixels would have a view
// that still points at the first one's buffer.
struct Pixels {
    // Rows are packed without padding, so the pitch is width times bytes per pixel: a 640-wide
    // 8-bit sheet has 640 bytes a row and 307,200 in all. The palette is passed on as a pointer,
    // so the caller keeps it alive.
    Pixels(int width, int height, PixelLayout layout, const std::uint32_t* palette = nullptr)
        : memory(std::size_t(width * layout.BytesPerPixel() * height))
    {
        view = PixelView{memory.data(), width, height, width * layout.BytesPerPixel(), layout, palette};
    }
    std::vector<std::uint8_t> memory;
    PixelView view;
};

std::vector<std::uint32_t> RandomPalette()
{
    // The fixed seed gives the GDI and the SDL sheet benchmarks the same 256 colours on each run.
    std::mt19937 random(1);
    std::vector<std::uint32_t> palette(256);
    // The mask leaves the top byte zero and 24 bits of colour below it.
    for (std::uint32_t& entry : palette)
        entry = random() & 0xFFFFFF;
    return palette;
}

// A tile sheet going into a 5-6-5 surface: 640 x 480, 8 bits, one copy.
void BM_StretchBlt_Sheet8To565(benchmark::State& state)
{
    const std::vector<std::uint32_t> palette = RandomPalette();
    Pixels sheet(640, 480, PixelLayout::Indexed8(), palette.data());
    // Any byte is a valid index here, because the palette has 256 entries.
    std::mt19937 random(2);
    for (std::uint8_t& b : sheet.memory)
        b = std::uint8_t(random());
    Pixels surface(640, 480, PixelLayout::Rgb565());
    HDC source = platform::CreatePixelDC(sheet.view);
    HDC dest = platform::CreatePixelDC(surface.view);
    for (auto _ : state) {
        // Source and destination rectangles are the same size, so this converts pixels without
        // scaling them.
        StretchBlt(dest, 0, 0, 640, 480, source, 0, 0, 640, 480, SRCCOPY);
        benchmark::DoNotOptimize(surface.memory.data());
    }
    // The DCs go before the Pixels they were made over, which last until the function returns.
    DeleteDC(dest);
    DeleteDC(source);
}
BENCHMARK(BM_StretchBlt_Sheet8To565)->Unit(benchmark::kMillisecond);

void BM_Sdl_Sheet8To565(benchmark::State& state)
{
    const std::vector<std::uint32_t> palette = RandomPalette();
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    std::vector<SDL_Color> colours(256);
    // Splits an entry by shifting and keeping the low byte: 0x123456 becomes red 0x12, green 0x34,
    // blue 0x56.
    for (int i = 0; i < 256; ++i)
        colours[std::size_t(i)] = SDL_Color{Uint8(palette[std::size_t(i)] >> 16), Uint8(palette[std::size_t(i)] >> 8),
                                            Uint8(palette[std::size_t(i)]), 255};
    SDL_SetPaletteColors(sheet->format->palette, colours.data(), 0, 256);
    for (auto _ : state) {
        SDL_BlitSurface(sheet, nullptr, surface, nullptr);
        benchmark::DoNotOptimize(surface->pixels);
    }
    SDL_FreeSurface(surface);
    SDL_FreeSurface(sheet);
}
BENCHMARK(BM_Sdl_Sheet8To565)->Unit(benchmark::kMillisecond);

class ReadoutCanvas : public TCanvas {
  public:
    explicit ReadoutCanvas(HDC dc) { SetHandle(dc); }
};

// The frame-rate readout: new digits every frame, 12 points, pink on a white box.
void BM_TextOut_FrameRateReadout(benchmark::State& state)
{
    Pixels back(800, 600, PixelLayout::Rgb565());
    HDC dc = platform::CreatePixelDC(back.view);
    ReadoutCanvas canvas(dc);
    canvas.Font.Size = 12;
    canvas.Font.Color = RGB(255, 50, 100);
    const char* texts[] = {"123.45", "123.46", " 98.07", "??.??"};
    // The mask in the loop turns this count into 0, 1, 2, 3, 0 and so on, which works because
    // there are four strings, a power of two. Consecutive calls therefore draw different text.
    int frame = 0;
    for (auto _ : state)
        canvas.TextOut(0, 0, texts[frame++ & 3]);
    DeleteDC(dc);
}
BENCHMARK(BM_TextOut_FrameRateReadout)->Unit(benchmark::kMicrosecond);

// Times the rendering alone: the text surface is made and freed without being blitted anywhere.
void BM_Sdl_RenderReadoutString(benchmark::State& state)
{
    const std::string file = platform::text::FindFontFile("Default");
    TFont font;
    platform::text::FaceFor(font); // starts SDL_ttf
    // SDL_ttf has to be running before a font is opened, so the FaceFor call above must stay ahead
    // of this one.
    TTF_Font* ttf = TTF_OpenFont(file.c_str(), 16);
    const char* texts[] = {"123.45", "123.46", " 98.07", "??.??"};
    int frame = 0;
    for (auto _ : state) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(ttf, texts[frame++ & 3], SDL_Color{255, 50, 100, 255});
        benchmark::DoNotOptimize(text);
        // Each render allocates a new surface, so freeing it belongs inside the timed loop.
        SDL_FreeSurface(text);
    }
    TTF_CloseFont(ttf);
}
BENCHMARK(BM_Sdl_RenderReadoutString)->Unit(benchmark::kMicrosecond);

} // namespace
