// Platform-private: measuring and drawing a line of text with cached glyphs.
#pragma once

#include "platform/gdi/canvas.h"
#include "platform/gdi/font_library.h"
#include "platform/pixel_layout.h"

#include <string>
#include <string_view>

namespace platform::text {

// Characters of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::u32string DecodeUtf8(std::string_view text);

// The text cell: the sum of the advances by the font's height.
SIZE MeasureText(FontFace& face, std::string_view text);

// Writes text with the cell's top-left at (x, y), in `colour`; a solid brush fills the
// cell first. Everything is clipped to the pixels.
void DrawText(const PixelView& pixels, int x, int y, std::string_view text, FontFace& face, TColor colour,
              const TBrush& brush);

} // namespace platform::text
