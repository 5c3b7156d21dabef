// Platform-private: canvas fonts found through fontconfig, opened with SDL_ttf, glyphs cached.
#pragma once

#include "platform/gdi/canvas.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::text {

// One rasterised character: coverage 0..255 in a box whose left edge sits `left` pixels
// from the pen and whose top is the top of the text cell.
struct Glyph {
    int left = 0;
    int advance = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// An opened font file at one pixel size and style. Throws Exception when the file cannot
// be opened.
class FontFace {
  public:
    FontFace(const std::string& file, int pixelSize, TFontStyles style);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Height of the text cell: from the highest ascender to the lowest descender.
    int Height() const { return height_; }
    const Glyph& GlyphFor(char32_t character);

  private:
    struct Closer {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };

    std::unique_ptr<TTF_Font, Closer> font_;
    int height_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// Text pixel height for a size in points, at 96 dots per inch.
int PixelSizeOf(int points);

// The font file fontconfig offers for a family name; "Default" is the system's sans-serif
// font, and unknown names fall back the way fontconfig decides (to sans-serif).
std::string FindFontFile(const std::string& name);

// The face for a canvas font, opened once per file, size and style and kept for the run.
FontFace& FaceFor(const TFont& font);

} // namespace platform::text
