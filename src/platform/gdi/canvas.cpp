// TCanvas: text and fills through whatever device context the canvas holds or can fetch.
#include "platform/gdi/canvas.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/text_renderer.h"
#include "platform/win/sysutils.h"

HDC TCanvas::RequireHandle()
{
    if (!handle_)
        CreateHandle();
    if (!handle_)
        throw EInvalidOperation("Canvas does not allow drawing");
    return handle_;
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    HDC dc = RequireHandle();
    platform::text::FontFace& face = platform::text::FaceFor(Font);
    // A memory context with no bitmap selected has nothing to draw into.
    if (const platform::PixelView* pixels = platform::PixelsOfDC(dc))
        platform::text::DrawText(*pixels, x, y, text, face, Font.Color, Brush);
}

SIZE TCanvas::TextExtent(const std::string& text)
{
    RequireHandle();
    return platform::text::MeasureText(platform::text::FaceFor(Font), text);
}

void TCanvas::FillRect(const RECT& rect)
{
    HDC dc = RequireHandle();
    if (Brush.Style == TBrushStyle::Solid)
        FillSolidRect(dc, rect, Brush.Color);
}
