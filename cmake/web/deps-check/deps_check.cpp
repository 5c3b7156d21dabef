// Checks a build of SDL2, SDL2_ttf and freetype by drawing with them: a fill, a colour-keyed
// blit and a line of text into a software surface, ending in a checksum of its pixels.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Font = std::unique_ptr<TTF_Font, FontClose>;

constexpr int kWidth = 96;
constexpr int kHeight = 32;
constexpr std::uint32_t kBackground = 0xff203040;
constexpr std::uint32_t kKey = 0xffff00ff;
constexpr std::uint32_t kTile = 0xff10c020;

// Thrown and caught across the libraries' calls, so a build without working exceptions fails
// here instead of aborting later inside the game.
struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Require(bool ok, const std::string& what)
{
    if (!ok) {
        throw CheckFailed(what + (SDL_GetError()[0] != '\0' ? std::string(": ") + SDL_GetError() : ""));
    }
}

Surface MakeSurface(int w, int h)
{
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    Require(s != nullptr, "SDL_CreateRGBSurfaceWithFormat");
    return s;
}

std::uint32_t& Pixel(SDL_Surface* s, int x, int y)
{
    return static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

// A keyed blit must copy the tile's pixels and leave the background where the key was: the
// browser build once drew nothing through keyed blits.
void CheckKeyedBlit(SDL_Surface* target)
{
    Surface tile = MakeSurface(8, 8);
    Require(SDL_FillRect(tile.get(), nullptr, kTile) == 0, "fill tile");
    SDL_Rect hole{2, 2, 4, 4};
    Require(SDL_FillRect(tile.get(), &hole, kKey) == 0, "fill tile hole");
    Require(SDL_SetColorKey(tile.get(), SDL_TRUE, kKey) == 0, "SDL_SetColorKey");
    SDL_Rect at{4, 4, 8, 8};
    Require(SDL_BlitSurface(tile.get(), nullptr, target, &at) == 0, "SDL_BlitSurface");
    Require(Pixel(target, 4, 4) == kTile, "keyed blit left out an opaque pixel");
    Require(Pixel(target, 7, 7) == kBackground, "keyed blit copied the key colour");
}

int CheckText(SDL_Surface* target, const char* font_path)
{
    Require(TTF_Init() == 0, "TTF_Init");
    int lit = 0;
    {
        Font font(TTF_OpenFont(font_path, 16));
        Require(font != nullptr, std::string("TTF_OpenFont ") + font_path);
        Surface text(TTF_RenderUTF8_Solid(font.get(), "Orvo 60", SDL_Color{255, 255, 255, 255}));
        Require(text != nullptr, "TTF_RenderUTF8_Solid");
        SDL_Rect at{16, 6, 0, 0};
        Require(SDL_BlitSurface(text.get(), nullptr, target, &at) == 0, "blit text");
        std::span<const std::uint32_t> pixels(static_cast<const std::uint32_t*>(target->pixels),
                                              static_cast<std::size_t>(target->h * target->pitch / 4));
        for (std::uint32_t p : pixels) {
            lit += p == 0xffffffff ? 1 : 0;
        }
    }
    TTF_Quit();
    Require(lit > 20, "the text drew " + std::to_string(lit) + " pixels");
    return lit;
}

std::uint32_t Checksum(const SDL_Surface* s)
{
    std::uint32_t h = 2166136261u; // FNV-1a: a changed pixel anywhere changes it
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int i = 0; i < s->w * 4; ++i) {
            h = (h ^ row[i]) * 16777619u;
        }
    }
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: deps_check FONT.ttf\n");
        return 2;
    }
    try {
        Surface target = MakeSurface(kWidth, kHeight);
        Require(SDL_FillRect(target.get(), nullptr, kBackground) == 0, "fill");
        CheckKeyedBlit(target.get());
        int lit = CheckText(target.get(), argv[1]);
        SDL_version sdl{};
        SDL_GetVersion(&sdl);
        const SDL_version* ttf = TTF_Linked_Version();
        std::printf("deps check: SDL %d.%d.%d, SDL_ttf %d.%d.%d, keyed blit ok, text %d pixels, checksum %08x\n",
                    sdl.major, sdl.minor, sdl.patch, ttf->major, ttf->minor, ttf->patch, lit, Checksum(target.get()));
    } catch (const CheckFailed& e) {
        std::fprintf(stderr, "deps check: %s\n", e.what());
        return 1;
    }
    return 0;
}
