// Font caching: SDL_ttf faces over the files the lookup names, rasterised glyphs.
#include "platform/gdi/font_library.h"

#include "platform/win/sysutils.h"

#include <SDL.h>

#include <map>
#include <tuple>

namespace platform::text {
namespace {

struct SurfaceCloser {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

int TtfStyleOf(TFontStyles style)
{
    int ttf = TTF_STYLE_NORMAL;
    if (style & unsigned(TFontStyle::Bold))
        ttf |= TTF_STYLE_BOLD;
    if (style & unsigned(TFontStyle::Italic))
        ttf |= TTF_STYLE_ITALIC;
    if (style & unsigned(TFontStyle::Underline))
        ttf |= TTF_STYLE_UNDERLINE;
    if (style & unsigned(TFontStyle::StrikeOut))
        ttf |= TTF_STYLE_STRIKETHROUGH;
    return ttf;
}

// SDL_ttf started on first use and stopped after every cached face is closed.
class FontLibrary {
  public:
    FontLibrary()
    {
        if (TTF_WasInit() == 0 && TTF_Init() != 0)
            throw Exception(std::string("Cannot start the font renderer: ") + TTF_GetError());
    }
    ~FontLibrary()
    {
        faces_.clear();
        TTF_Quit();
    }

    FontFace& Face(const TFont& font)
    {
        // The frame-rate readout asks for the same font every frame.
        if (last_ && font.Name == lastName_ && font.Size == lastSize_ && font.Style == lastStyle_)
            return *last_;
        auto found = files_.find(font.Name);
        if (found == files_.end())
            found = files_.emplace(font.Name, FindFontFile(font.Name)).first;
        const auto faceKey = std::make_tuple(found->second, PixelSizeOf(font.Size), font.Style);
        auto face = faces_.find(faceKey);
        if (face == faces_.end())
            face = faces_
                       .emplace(faceKey, std::make_unique<FontFace>(std::get<0>(faceKey), std::get<1>(faceKey),
                                                                    std::get<2>(faceKey)))
                       .first;
        last_ = face->second.get();
        lastName_ = font.Name;
        lastSize_ = font.Size;
        lastStyle_ = font.Style;
        return *last_;
    }

  private:
    std::map<std::string, std::string> files_;
    std::map<std::tuple<std::string, int, TFontStyles>, std::unique_ptr<FontFace>> faces_;
    FontFace* last_ = nullptr;
    std::string lastName_;
    int lastSize_ = 0;
    TFontStyles lastStyle_ = 0;
};

FontLibrary& Library()
{
    static FontLibrary library;
    return library;
}

} // namespace

FontFace::FontFace(const std::string& file, int pixelSize, TFontStyles style)
{
    Library(); // SDL_ttf must be running before a face opens.
    font_.reset(TTF_OpenFont(file.c_str(), pixelSize));
    if (!font_)
        throw Exception("Cannot open font file '" + file + "': " + TTF_GetError());
    // GDI's TextOut does not kern; neither do we, so glyphs can be drawn one by one.
    TTF_SetFontKerning(font_.get(), 0);
    TTF_SetFontStyle(font_.get(), TtfStyleOf(style));
    height_ = TTF_FontHeight(font_.get());
}

const Glyph& FontFace::GlyphFor(char32_t character)
{
    auto it = glyphs_.find(character);
    if (it != glyphs_.end())
        return it->second;
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_.get(), Uint32(character), &minX, &maxX, &minY, &maxY, &advance) == 0)
        glyph.advance = advance;
    // A one-character string renders the glyph in its text cell; SDL_ttf shifts the box
    // right when the glyph reaches left of the pen.
    std::unique_ptr<SDL_Surface, SurfaceCloser> surface(
        TTF_RenderGlyph32_Blended(font_.get(), Uint32(character), SDL_Color{255, 255, 255, 255}));
    if (surface && surface->format->BytesPerPixel == 4 && SDL_LockSurface(surface.get()) == 0) {
        glyph.left = minX < 0 ? minX : 0;
        glyph.width = surface->w;
        glyph.height = surface->h;
        glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
        const Uint32 alphaMask = surface->format->Amask;
        const int alphaShift = surface->format->Ashift;
        for (int y = 0; y < glyph.height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              std::ptrdiff_t(y) * surface->pitch);
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)] =
                    Uint8((row[x] & alphaMask) >> alphaShift);
        }
        SDL_UnlockSurface(surface.get());
    }
    return glyphs_.emplace(character, std::move(glyph)).first->second;
}

int PixelSizeOf(int points)
{
    // Zero means the default size; a negative size is taken as positive, as the canvas does.
    const int magnitude = points == 0 ? 8 : points < 0 ? -points : points;
    const int pixels = (magnitude * 96 + 36) / 72;
    return pixels < 1 ? 1 : pixels;
}

FontFace& FaceFor(const TFont& font)
{
    return Library().Face(font);
}

} // namespace platform::text
