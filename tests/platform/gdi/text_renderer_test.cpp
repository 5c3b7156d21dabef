// Tests of the glyph-cached text renderer against SDL_ttf's whole-string rendering.
#include "pixel_buffer.h"

#include "platform/gdi/font_library.h"
#include "platform/gdi/text_renderer.h"
#include "platform/win/sysutils.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using gdi_test::PixelBuffer;
using platform::PixelLayout;

// Draws text glyph by glyph and requires the same coverage, pixel for pixel, as SDL_ttf gives for
// the whole string, then checks what that drawing rests on: UTF-8 decoding, point-to-pixel sizes
// and the error for a missing font. The comparison needs both sides to use the same font file and
// the same pixel size, PixelSizeOf(12) = 16, on a buffer that starts out black.
TEST(TextRenderer, GlyphByGlyphMatchesWholeStringRendering)
{
    const std::string file = platform::text::FindFontFile("Default");
    for (const char* text : {"123.45", " 99.07", "??.??", "Wj(q)"}) {
        SCOPED_TRACE(text);
        TFont font;
        font.Size = 12;
        platform::text::FontFace& face = platform::text::FaceFor(font);

        TTF_Font* reference = TTF_OpenFont(file.c_str(), platform::text::PixelSizeOf(12));
        ASSERT_NE(reference, nullptr);
        // Kerning shifts glyphs according to their neighbours, so the reference must be laid out
        // without it to match separately placed glyphs.
        TTF_SetFontKerning(reference, 0);
        SDL_Surface* whole = TTF_RenderUTF8_Blended(reference, text, SDL_Color{255, 255, 255, 255});
        ASSERT_NE(whole, nullptr);

        PixelBuffer pixels(whole->w + 4, whole->h, PixelLayout::Xrgb8888());
        TBrush clear;
        clear.Style = TBrushStyle::Clear;
        platform::text::DrawText(pixels.View(), 0, 0, text, face, clWhite, clear);
        SDL_LockSurface(whole);
        for (int y = 0; y < whole->h; ++y)
            for (int x = 0; x < whole->w; ++x) {
                Uint32 value;
                // Rows are pitch bytes apart, which can be more than w * 4, and copying the four
                // bytes avoids a misaligned or aliased read.
                std::memcpy(&value, static_cast<Uint8*>(whole->pixels) + y * whole->pitch + x * 4, 4);
                const Uint32 alpha = (value & whole->format->Amask) >> whole->format->Ashift;
                // White over black: every channel is the coverage.
                ASSERT_EQ(pixels.Raw(x, y) & 0xFF, alpha) << "at " << x << "," << y;
            }
        SDL_UnlockSurface(whole);
        EXPECT_EQ(platform::text::MeasureText(face, text).cy, whole->h);
        SDL_FreeSurface(whole);
        TTF_CloseFont(reference);
    }
}

TEST(TextRenderer, Utf8DecodesAndStrayBytesStandForThemselves)
{
    // C3 A9 is the two-byte form of U+00E9 and E2 82 AC the three-byte form of U+20AC. When a
    // sequence is cut short, its bytes become one character each, so E2 82 gives U+00E2 and
    // U+0082.
    EXPECT_EQ(platform::text::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), std::u32string(U"A\u00E9\u20AC"));
    EXPECT_EQ(platform::text::DecodeUtf8("\xE9x"), std::u32string(U"\u00E9x"));
    EXPECT_EQ(platform::text::DecodeUtf8("\xE2\x82"), std::u32string(U"\u00E2\u0082"));
}

TEST(FontLibrary, PointsBecomePixelsAt96Dpi)
{
    // The size is points * 96 / 72 rounded to nearest: 8 gives 10.67, so 11, and 1 gives 1.33, so
    // 1. The sign is dropped, and 0 gives the same 11 as 8 points.
    const std::pair<int, int> cases[] = {{12, 16}, {9, 12}, {8, 11}, {1, 1}, {-12, 16}, {0, 11}};
    for (auto [points, pixels] : cases)
        EXPECT_EQ(platform::text::PixelSizeOf(points), pixels) << points << " pt";
}

TEST(FontLibrary, AMissingFontFileRaisesWithItsName)
{
    try {
        platform::text::FontFace face("/nonexistent/fonts/Nothing.ttf", 16, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/fonts/Nothing.ttf"), std::string::npos) << error.what();
    }
}

} // namespace
